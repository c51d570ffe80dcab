// The font engine on Windows: GDI resolves the family and renders the text,
// unsmoothed (NONANTIALIASED_QUALITY), into a one-bit DIB section; the set
// bits are then copied into the target in the font's colour. Relies on gdi32
// only. Fonts are created once per family, height and weight and kept for
// the life of the process; like the FreeType engine, this one is meant for
// the window thread only.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "window/toolkit/graphics/font.h"
#include "window/toolkit/graphics/utf8.h"

namespace {

constexpr int kDefaultHeight = -11;
// Heights beyond this are clamped, as in the FreeType engine.
constexpr int kMaxPixelSize = 512;

int ClampedHeight(int height) {
  if (height == 0) return kDefaultHeight;
  return std::clamp(height, -kMaxPixelSize, kMaxPixelSize);
}

// UTF-16 for GDI, with ill-formed UTF-8 read as the FreeType engine reads it.
std::wstring ToUtf16(std::string_view utf8) {
  std::wstring out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const char32_t code = NextCodePoint(utf8, pos);
    if (code >= 0x10000) {
      out.push_back(static_cast<wchar_t>(0xD800 + ((code - 0x10000) >> 10)));
      out.push_back(static_cast<wchar_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<wchar_t>(code));
    }
  }
  return out;
}

std::string ToUtf8(const wchar_t* wide) {
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
  if (n <= 1) return {};
  std::string out(static_cast<std::size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, -1, out.data(), n, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

struct GdiFont {
  HFONT handle = nullptr;  // null when GDI gave no font
  TextMetrics metrics;
};

// A one-bit picture, top-down, the text drawn into it: bit 0 (black) is ink.
struct MonoPicture {
  HBITMAP handle = nullptr;
  const std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row, a multiple of 4
};

class GdiFonts {
 public:
  static GdiFonts& Get() {
    static GdiFonts fonts;
    return fonts;
  }

  HDC Dc() const { return dc_; }

  // The font selected into the DC, or null.
  const GdiFont* Select(const TFontSpec& wanted) {
    const int height = ClampedHeight(wanted.height);
    const auto key = std::make_tuple(wanted.name, height, wanted.bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end())
      it = fonts_.emplace(key, Create(wanted.name, height, wanted.bold)).first;
    const GdiFont& font = it->second;
    if (!font.handle || !dc_) return nullptr;
    SelectObject(dc_, font.handle);
    return &font;
  }

  // A picture of at least width x height, white, selected into the DC.
  const MonoPicture* Picture(int width, int height) {
    if (width > picture_.width || height > picture_.height) {
      SelectObject(dc_, originalBitmap_);
      if (picture_.handle) DeleteObject(picture_.handle);
      picture_ = {};
      struct {
        BITMAPINFOHEADER header;
        RGBQUAD colours[2];
      } info{};
      info.header.biSize = sizeof info.header;
      info.header.biWidth = width;
      info.header.biHeight = -height;
      info.header.biPlanes = 1;
      info.header.biBitCount = 1;
      info.header.biCompression = BI_RGB;
      info.colours[1] = {255, 255, 255, 0};
      void* bits = nullptr;
      picture_.handle = CreateDIBSection(dc_, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                         &bits, nullptr, 0);
      if (!picture_.handle || !bits) {
        picture_ = {};
        return nullptr;
      }
      picture_.bits = static_cast<const std::uint8_t*>(bits);
      picture_.width = width;
      picture_.height = height;
      picture_.stride = (width + 31) / 32 * 4;
    }
    SelectObject(dc_, picture_.handle);
    PatBlt(dc_, 0, 0, width, height, WHITENESS);
    return &picture_;
  }

 private:
  GdiFonts() {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return;
    originalBitmap_ = GetCurrentObject(dc_, OBJ_BITMAP);
    originalFont_ = GetCurrentObject(dc_, OBJ_FONT);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  }

  ~GdiFonts() {
    if (!dc_) return;
    SelectObject(dc_, originalBitmap_);
    SelectObject(dc_, originalFont_);
    if (picture_.handle) DeleteObject(picture_.handle);
    for (auto& [key, font] : fonts_)
      if (font.handle) DeleteObject(font.handle);
    DeleteDC(dc_);
  }

  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  // The height is GDI's own convention too: negative is the character
  // height, positive the cell height. For a cell height GDI may pick a font
  // a pixel taller; as in the FreeType engine the cell must not outgrow the
  // box it was sized for, so the next smaller request is tried then.
  GdiFont Create(const std::string& name, int height, bool bold) {
    if (height < 0) return CreateExactly(name, height, bold);
    GdiFont font;
    for (int cell = height; cell >= std::max(1, height - 3); --cell) {
      if (font.handle) DeleteObject(font.handle);
      font = CreateExactly(name, cell, bold);
      if (!font.handle || font.metrics.height <= height) break;
    }
    return font;
  }

  GdiFont CreateExactly(const std::string& name, int height, bool bold) {
    GdiFont font;
    if (!dc_) return font;
    const std::wstring face = ToUtf16(name).substr(0, LF_FACESIZE - 1);
    font.handle = CreateFontW(height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                              DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (!font.handle) return font;
    SelectObject(dc_, font.handle);
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc_, &tm)) {
      DeleteObject(font.handle);
      font.handle = nullptr;
      return font;
    }
    font.metrics.ascent = tm.tmAscent;
    font.metrics.descent = tm.tmDescent;
    font.metrics.height = tm.tmAscent + tm.tmDescent;
    return font;
  }

  HDC dc_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
  std::map<std::tuple<std::string, int, bool>, GdiFont> fonts_;
  MonoPicture picture_;
};

// The pen's advance after each UTF-16 unit of the text, as GDI measures the
// whole text; empty when GDI cannot measure it.
std::vector<INT> Advances(HDC dc, const std::wstring& text) {
  std::vector<INT> ends(text.size());
  SIZE size{};
  if (text.empty() || text.size() > INT_MAX ||
      !GetTextExtentExPointW(dc, text.data(), static_cast<int>(text.size()), 0, nullptr,
                             ends.data(), &size)) {
    return {};
  }
  std::vector<INT> advances(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) advances[i] = ends[i] - (i ? ends[i - 1] : 0);
  return advances;
}

}  // namespace

TextMetrics FontMetrics(const TFontSpec& font) {
  const GdiFont* selected = GdiFonts::Get().Select(font);
  return selected ? selected->metrics : TextMetrics{};
}

int TextWidth(const TFontSpec& font, std::string_view utf8) {
  if (utf8.empty()) return 0;
  GdiFonts& fonts = GdiFonts::Get();
  if (!fonts.Select(font)) return 0;
  long long width = 0;
  for (INT advance : Advances(fonts.Dc(), ToUtf16(utf8))) width += advance;
  return static_cast<int>(std::min<long long>(width, INT_MAX));
}

void RenderText(PixelView target, const TRect& clip, int x, int y, const TFontSpec& font,
              std::string_view utf8) {
  if (target.pixels == nullptr || utf8.empty()) return;
  const TRect area = clip.Intersect(target.Bounds());
  if (area.IsEmpty()) return;
  GdiFonts& fonts = GdiFonts::Get();
  const GdiFont* selected = fonts.Select(font);
  if (!selected) return;
  const std::wstring text = ToUtf16(utf8);
  // Each glyph goes where the measured widths put it, since labels centre
  // their captions by those widths. (2026-12, Wine 8.0: TextOut alone put
  // the glyphs after an "r" in Arial a pixel right of the sum of the widths
  // GetTextExtentPoint32 gave.)
  const std::vector<INT> advances = Advances(fonts.Dc(), text);
  if (advances.empty()) return;
  long long extent = 0;
  for (INT a : advances) extent += a;

  // Only the part of the text cell that can reach the area is rendered. A
  // glyph may reach a cell height past either end of its advance (italic
  // overhangs, wide bold strokes).
  const long long margin = selected->metrics.height;
  const long long left = std::max<long long>(area.left, x - margin);
  const long long right = std::min<long long>(area.right, x + extent + margin);
  const long long top = std::max<long long>(area.top, y);
  const long long bottom = std::min<long long>(area.bottom, y + selected->metrics.height);
  if (left >= right || top >= bottom) return;
  const int width = static_cast<int>(right - left);
  const int height = static_cast<int>(bottom - top);
  const MonoPicture* picture = fonts.Picture(width, height);
  if (!picture) return;
  fonts.Select(font);
  ExtTextOutW(fonts.Dc(), static_cast<int>(x - left), static_cast<int>(y - top), 0, nullptr,
              text.data(), static_cast<UINT>(text.size()), advances.data());
  GdiFlush();

  const Pixel ink = ToPixel(font.color);
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* bits = picture->bits + static_cast<std::size_t>(row) * picture->stride;
    Pixel* out = target.Row(static_cast<int>(top) + row) + left;
    for (int col = 0; col < width; ++col) {
      if ((bits[col >> 3] & (0x80 >> (col & 7))) == 0) out[col] = ink;
    }
  }
}

std::string ResolveFontFile(const TFontSpec& font) {
  GdiFonts& fonts = GdiFonts::Get();
  if (!fonts.Select(font)) return {};
  wchar_t face[LF_FACESIZE] = {};
  if (!GetTextFaceW(fonts.Dc(), LF_FACESIZE, face)) return {};
  return ToUtf8(face);
}
