/*
 * Warns only when no part was short, then records this one.
 */
#include "window/toolkit/platform/buffer_shortage.h"

void BufferShortage::Short(unsigned part, const std::string& warning) {
  if (parts_ == 0 && warn_) warn_(warning);
  parts_ |= part;
}
