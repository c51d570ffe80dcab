/*
 * Switches the client area between its own vector and adopted memory, with pixels_ pointing at
 * whichever is current.
 */
#include "window/toolkit/platform/client_buffer.h"

#include <algorithm>
#include <new>
#include <stdexcept>

bool ClientBuffer::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // Adopted pixels fail this test even at the same size, so they are copied into own memory.
  if (pixels_ && pixels_ == own_.data() && width == width_ && height == height_) return true;
  std::vector<Pixel> resized;
  try {
    resized.resize(static_cast<std::size_t>(width) * height);
  } catch (const std::bad_alloc&) {
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  const int keepWidth = std::min(width, width_);
  for (int y = 0; pixels_ && y < std::min(height, height_); ++y) {
    const Pixel* from = pixels_ + static_cast<std::size_t>(y) * width_;
    std::copy(from, from + keepWidth, resized.begin() + static_cast<std::ptrdiff_t>(y) * width);
  }
  // Replaced only after the copy, because pixels_ may point into the old vector; an earlier
  // failure therefore leaves everything intact.
  own_ = std::move(resized);
  pixels_ = own_.data();
  width_ = width;
  height_ = height;
  return true;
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
