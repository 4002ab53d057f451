#include "sessions/mouse/ConfigurationFiles.h"

#include <fstream>
#include <optional>
#include <vector>

#include "platform/AtomicFile.h"

using contract::MouseExport;

namespace {

constexpr int kSourceUserFile = 0;
constexpr int kSourceFactoryFile = 1;
constexpr size_t kImageSize = contract::kImageSize;

// The file's bytes when it can be read and holds no more than one image and a byte.
std::optional<std::vector<uint8_t>> readImageFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<uint8_t> bytes(kImageSize + 1, 0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (in.bad())
        return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

// The write step shared by import and the resets.
void writeImage(MouseSettings& settings, int sourceFlag, bool deviceJustOpened, JobResult& result) {
    const std::optional<std::vector<uint8_t>> image = readImageFile(settings.configPath);
    if (!image)
        return;  // a missing or unreadable file changes nothing
    if (image->size() != kImageSize) {
        // A cut or padded image would corrupt the mouse's configuration.
        result.message = JobMessage::WrongImageSize;
        return;
    }
    const MouseFamilyDescriptor& d = settings.descriptor();
    if (d.configWrite == ConfigWriteRule::OpensDevice) {
        if (!settings.openDevice())
            return;
    } else if (!settings.connected && !deviceJustOpened) {
        result.message = JobMessage::NotConnected;
        return;
    }
    result.ok = settings.manager().mouse<MouseExport::EEPROM_Write_Configuration>(
                    settings.family(), image->data(), sourceFlag) == 0;
    result.keepDisabled = result.ok;
}

}  // namespace

bool SaveConfiguration(MouseSettings& settings) {
    if (!settings.openDevice())
        return false;
    std::vector<uint8_t> image(kImageSize, 0);
    const DLLFunctionManager& manager = settings.manager();
    const int read =
        settings.descriptor().saveWithDeviceData
            ? manager.mouse<MouseExport::Devcie_Get_Device_Data>(settings.family(), image.data(),
                                                                 static_cast<int>(kImageSize))
            : manager.mouse<MouseExport::EEPROM_Save_Configuration>(settings.family(), image.data());
    settings.services().clock->sleepMs(100);
    if (read != 0)
        return false;
    return platform::writeFileAtomically(settings.configPath, image);
}

void ImportConfiguration(MouseSettings& settings, JobResult& result) {
    writeImage(settings, kSourceUserFile, false, result);
}

void resetFromFactoryFile(MouseSettings& settings, int k, bool deviceJustOpened, JobResult& result) {
    settings.configPath = settings.factoryFilePath(k);
    resetFromConfigPath(settings, deviceJustOpened, result);
}

void resetFromConfigPath(MouseSettings& settings, bool deviceJustOpened, JobResult& result) {
    writeImage(settings, kSourceFactoryFile, deviceJustOpened, result);
    // A reset that did not happen (no factory file, a refused write) leaves Windows' pointer
    // settings as they were too.
    if (result.ok)
        ResetPointerSettings(*settings.services().pointer, *settings.services().pointerSystem);
}
