#pragma once
// A caption on its own background colour; it takes no keyboard focus.

#include <string>

#include "window/toolkit/ui/control.h"

class TLabel : public TControl {
 public:
  using TControl::TControl;
  TAlignment Alignment = taLeftJustify;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void Paint(TCanvas& canvas) override;

 private:
  std::string caption_;
};
