// icon_to_source: a build-time tool. Reads a PNG and writes a C++ source that
// defines ProgramIcon() (window/program_icon.h) with its pixels, so the
// window's icon is the installed icon's artwork without an image decoder in
// the program.
//   icon_to_source IN.png OUT.cpp

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what, const char* path) {
  std::fprintf(stderr, "icon_to_source: %s: %s\n", what, path);
  std::exit(1);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_to_source IN.png OUT.cpp\n");
    return 2;
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, argv[1])) Fail(image.message, argv[1]);
  // Straight (not premultiplied) alpha, one byte a channel, as the window
  // system's icon property wants it.
  image.format = PNG_FORMAT_BGRA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr))
    Fail(image.message, argv[1]);

  FILE* out = std::fopen(argv[2], "w");
  if (!out) Fail("cannot write", argv[2]);
  std::fprintf(out,
               "// Made by icon_to_source from %s; do not edit.\n"
               "#include \"window/program_icon.h\"\n\n"
               "namespace {\n"
               "Pixel pixels[] = {",
               argv[1]);
  const std::size_t count = static_cast<std::size_t>(image.width) * image.height;
  for (std::size_t i = 0; i < count; ++i) {
    const png_byte* p = &bytes[4 * i];  // B, G, R, A
    const unsigned long argb =
        static_cast<unsigned long>(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    std::fprintf(out, "%s0x%08lXu,", i % 8 == 0 ? "\n    " : " ", argb);
  }
  std::fprintf(out,
               "\n};\n"
               "}  // namespace\n\n"
               "PixelView ProgramIcon() { return {pixels, %u, %u, %u}; }\n",
               image.width, image.height, image.width);
  if (std::fclose(out) != 0) Fail("cannot write", argv[2]);
  return 0;
}
