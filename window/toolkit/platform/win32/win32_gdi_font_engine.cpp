// The font engine on Windows (graphics/font_engine.h): GDI resolves the
// family and renders the text, unsmoothed (NONANTIALIASED_QUALITY), into a
// one-bit DIB section whose set bits become the run's ink. Relies on gdi32
// only. Fonts are created once per family, height and weight and kept for
// the life of the process; like every engine, this one is meant for the
// window thread only.
#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "window/toolkit/graphics/font_engine.h"
#include "window/toolkit/graphics/utf8.h"

namespace {

// UTF-16 for GDI.
std::wstring ToUtf16(std::u32string_view text) {
  std::wstring out;
  out.reserve(text.size());
  for (char32_t code : text) {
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

// A one-bit picture, top-down, the text drawn into it: bit 0 (black) is ink.
struct MonoPicture {
  HBITMAP handle = nullptr;
  const std::uint8_t* bits = nullptr;
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per row, a multiple of 4
};

// The pen's advance after each UTF-16 unit of the text, as GDI measures the
// whole text; empty when GDI cannot measure it.
std::vector<INT> UnitAdvances(HDC dc, const std::wstring& text) {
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

class GdiFonts;

class GdiFont final : public EngineFont {
 public:
  GdiFont(GdiFonts& fonts, HFONT handle, const TextMetrics& metrics)
      : fonts_(fonts), handle_(handle), metrics_(metrics) {}
  ~GdiFont() override;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  HFONT Handle() const { return handle_; }
  TextMetrics Metrics() const override { return metrics_; }
  void Advances(std::u32string_view text, std::span<int> advances) override;
  void Ink(std::u32string_view text, int x, int y, const TRect& area, InkMask& ink) override;

 private:
  GdiFonts& fonts_;
  HFONT handle_;
  TextMetrics metrics_;
};

class GdiFonts final : public FontEngine {
 public:
  GdiFonts() {
    dc_ = CreateCompatibleDC(nullptr);
    if (!dc_) return;
    originalBitmap_ = GetCurrentObject(dc_, OBJ_BITMAP);
    originalFont_ = GetCurrentObject(dc_, OBJ_FONT);
    SetTextColor(dc_, RGB(0, 0, 0));
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_TOP | TA_LEFT | TA_NOUPDATECP);
  }

  ~GdiFonts() override {
    if (!dc_) return;
    SelectObject(dc_, originalBitmap_);
    SelectObject(dc_, originalFont_);
    if (picture_.handle) DeleteObject(picture_.handle);
    fonts_.clear();
    DeleteDC(dc_);
  }

  GdiFonts(const GdiFonts&) = delete;
  GdiFonts& operator=(const GdiFonts&) = delete;

  // Also selects the font into the DC.
  EngineFont* Open(const std::string& family, int height, bool bold) override {
    const auto key = std::make_tuple(family, height, bold);
    auto it = fonts_.find(key);
    if (it == fonts_.end()) it = fonts_.emplace(key, Create(family, height, bold)).first;
    GdiFont* font = it->second.get();
    if (!font || !dc_) return nullptr;
    Select(*font);
    return font;
  }

  std::string FontFile(const std::string& family, int height, bool bold) override {
    if (!Open(family, height, bold)) return {};
    wchar_t face[LF_FACESIZE] = {};
    if (!GetTextFaceW(dc_, LF_FACESIZE, face)) return {};
    return ToUtf8(face);
  }

  HDC Dc() const { return dc_; }
  void Select(const GdiFont& font) { SelectObject(dc_, font.Handle()); }
  // GDI must not delete a font still selected into a DC: the DC takes its
  // first font back before one goes.
  void Deselect(HFONT font) {
    if (dc_ && GetCurrentObject(dc_, OBJ_FONT) == font) SelectObject(dc_, originalFont_);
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
  // The height is GDI's own convention too: negative is the character
  // height, positive the cell height. For a cell height GDI may pick a font
  // a pixel taller; the cell must not outgrow the box it was sized for, so
  // the next smaller request is tried then.
  std::unique_ptr<GdiFont> Create(const std::string& family, int height, bool bold) {
    if (height < 0) return CreateExactly(family, height, bold);
    std::unique_ptr<GdiFont> font;
    for (int cell = height; cell >= std::max(1, height - 3); --cell) {
      font = CreateExactly(family, cell, bold);
      if (!font || font->Metrics().height <= height) break;
    }
    return font;
  }

  std::unique_ptr<GdiFont> CreateExactly(const std::string& family, int height, bool bold) {
    if (!dc_) return nullptr;
    const std::wstring face = ToUtf16(DecodeUtf8(family)).substr(0, LF_FACESIZE - 1);
    const HFONT handle = CreateFontW(
        height, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY,
        DEFAULT_PITCH | FF_DONTCARE, face.c_str());
    if (!handle) return nullptr;
    SelectObject(dc_, handle);
    TEXTMETRICW tm{};
    if (!GetTextMetricsW(dc_, &tm)) {
      Deselect(handle);
      DeleteObject(handle);
      return nullptr;
    }
    TextMetrics metrics;
    metrics.ascent = tm.tmAscent;
    metrics.descent = tm.tmDescent;
    metrics.height = tm.tmAscent + tm.tmDescent;
    return std::make_unique<GdiFont>(*this, handle, metrics);
  }

  HDC dc_ = nullptr;
  HGDIOBJ originalBitmap_ = nullptr;
  HGDIOBJ originalFont_ = nullptr;
  std::map<std::tuple<std::string, int, bool>, std::unique_ptr<GdiFont>> fonts_;
  MonoPicture picture_;
};

GdiFont::~GdiFont() {
  fonts_.Deselect(handle_);
  DeleteObject(handle_);
}

void GdiFont::Advances(std::u32string_view text, std::span<int> advances) {
  fonts_.Select(*this);
  const std::vector<INT> units = UnitAdvances(fonts_.Dc(), ToUtf16(text));
  std::size_t unit = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const std::size_t count = text[i] >= 0x10000 ? 2 : 1;
    int advance = 0;
    for (std::size_t k = 0; k < count && unit < units.size(); ++k) advance += units[unit++];
    advances[i] = advance;
  }
}

void GdiFont::Ink(std::u32string_view run, int x, int y, const TRect& area, InkMask& ink) {
  fonts_.Select(*this);
  const std::wstring text = ToUtf16(run);
  // Each glyph goes where the measured widths put it, since labels centre
  // their captions by those widths; TextOut alone may place a glyph a pixel
  // away from the sum of the widths before it.
  const std::vector<INT> advances = UnitAdvances(fonts_.Dc(), text);
  if (advances.empty()) return;
  long long extent = 0;
  for (INT a : advances) extent += a;

  // Only the part of the text cell that can reach the area is rendered. A
  // glyph may reach a cell height past either end of its advance (italic
  // overhangs, wide bold strokes).
  const long long margin = metrics_.height;
  const long long left = std::max<long long>(area.left, x - margin);
  const long long right = std::min<long long>(area.right, x + extent + margin);
  const long long top = std::max<long long>(area.top, y);
  const long long bottom = std::min<long long>(area.bottom, y + metrics_.height);
  if (left >= right || top >= bottom) return;
  const int width = static_cast<int>(right - left);
  const int height = static_cast<int>(bottom - top);
  const MonoPicture* picture = fonts_.Picture(width, height);
  if (!picture) return;
  fonts_.Select(*this);
  ExtTextOutW(fonts_.Dc(), static_cast<int>(x - left), static_cast<int>(y - top), 0, nullptr,
              text.data(), static_cast<UINT>(text.size()), advances.data());
  GdiFlush();

  ink.Reset(TRect::FromSize(static_cast<int>(left), static_cast<int>(top), width, height));
  for (int row = 0; row < height; ++row) {
    const std::uint8_t* bits = picture->bits + static_cast<std::size_t>(row) * picture->stride;
    std::uint8_t* out = ink.Row(static_cast<int>(top) + row);
    for (int col = 0; col < width; ++col) {
      if ((bits[col >> 3] & (0x80 >> (col & 7))) == 0) out[col] = 1;
    }
  }
}

}  // namespace

FontEngine& PlatformFontEngine() {
  static GdiFonts engine;
  return engine;
}
