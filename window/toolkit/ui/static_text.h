/*
 * Declares a caption control whose border can be absent, a single line or a sunken ring.
 */
#pragma once
// A caption in a sunken well.

#include <string>

#include "window/toolkit/ui/control.h"

enum TStaticBorderStyle { sbsNone, sbsSingle, sbsSunken };

class TStaticText : public TControl {
 public:
  using TControl::TControl;
  // Alignment and BorderStyle are plain fields: unlike SetCaption, assigning them asks for no
  // repaint.
  TAlignment Alignment = taLeftJustify;
  TStaticBorderStyle BorderStyle = sbsNone;
  const std::string& Caption() const { return caption_; }
  void SetCaption(const std::string& text);
  void Paint(TCanvas& canvas) override;

 private:
  std::string caption_;
};
