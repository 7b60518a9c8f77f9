// What the solver and the bracket scans report, shown in the window: progress
// lines in the Pc to d' page's message label, repainted at once, and the
// bracket error as a message box followed by a termination request.
#pragma once

#include <string>

#include "model/UCalcD.h"

class TForm1;

class Form1Reporter : public UCalcD::SolverReporter {
 public:
  explicit Form1Reporter(TForm1& form) : form_(form) {}

  void ShowProgress(const std::string& text) override;
  void BracketError(const std::string& message) override;

 private:
  TForm1& form_;
};
