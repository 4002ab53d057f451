// The image decoder's implementation (the distribution's stb_image), limited to the formats
// the skin uses. It reads from memory only; the program reads the files itself.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_ONLY_PNG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STBI_ONLY_JPEG
#include <stb_image.h>
