#pragma once
// A rectangle the program draws itself, on the canvas it offers.

#include "window/toolkit/ui/control.h"

class TPaintBox : public TControl {
 public:
  using TControl::TControl;
  TNotifyEvent OnPaint;
  TCanvas& Canvas() { return ControlCanvas(); }
  void Paint(TCanvas&) override {
    if (OnPaint) OnPaint(this);
  }
};
