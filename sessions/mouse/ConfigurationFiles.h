#pragma once
// Configuration images of the M41, M43 and M72: save the device's image to a file, import a
// file into the device, and reset the device from one of the three factory files beside the
// program. The image is opaque: exactly the family's image size, no header.

#include "sessions/mouse/MouseSettings.h"

// Save (job 10): opens the device, reads its image and writes it to `configPath`. Nothing is
// written when the device does not open or the read fails.
bool SaveConfiguration(MouseSettings& settings);

// Import (job 11): writes the image in `configPath` with the user-file source flag. A file
// that cannot be read changes nothing; a file of another size is refused with a message.
void ImportConfiguration(MouseSettings& settings, JobResult& result);

// Reset from factory file k (1..3): the file is written with the factory source flag, and once
// the device took it the pointer settings go back to their defaults; a missing file or a
// refused write changes nothing. `deviceJustOpened` skips the connected test (the read-all of
// a blank device).
void resetFromFactoryFile(MouseSettings& settings, int k, bool deviceJustOpened, JobResult& result);

// The same from the factory file in `configPath` (the M43 page chose it).
void resetFromConfigPath(MouseSettings& settings, bool deviceJustOpened, JobResult& result);
