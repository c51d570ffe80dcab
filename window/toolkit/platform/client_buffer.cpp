#include "window/toolkit/platform/client_buffer.h"

#include <algorithm>

void ClientBuffer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  if (pixels_ && pixels_ == own_.data() && width == width_ && height == height_) return;
  std::vector<Pixel> resized(static_cast<std::size_t>(width) * height);
  const int keepWidth = std::min(width, width_);
  for (int y = 0; pixels_ && y < std::min(height, height_); ++y) {
    const Pixel* from = pixels_ + static_cast<std::size_t>(y) * width_;
    std::copy(from, from + keepWidth, resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  own_ = std::move(resized);
  pixels_ = own_.data();
  width_ = width;
  height_ = height;
}

void ClientBuffer::Adopt(Pixel* pixels, int width, int height) {
  own_.clear();
  pixels_ = pixels;
  width_ = width;
  height_ = height;
}

void ClientBuffer::Release() {
  own_ = {};
  pixels_ = nullptr;
  width_ = height_ = 0;
}
