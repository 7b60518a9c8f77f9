#include "ui/Form1Reporter.h"

#include <QString>

#include <cfenv>

#include "ui/UMainForm.h"
#include "ui/VclApplication.h"
#include "ui/VclControls.h"

namespace {

// The model is in the middle of a computation when it reports.  Painting and
// message boxes must not leave floating-point flags behind that the model
// would take for faults of its own.
class KeepFpuFlags {
 public:
  KeepFpuFlags() { std::fegetexceptflag(&flags_, FE_ALL_EXCEPT); }
  ~KeepFpuFlags() { std::fesetexceptflag(&flags_, FE_ALL_EXCEPT); }

 private:
  std::fexcept_t flags_;
};

}  // namespace

void Form1Reporter::ShowProgress(const std::string& text) {
  const KeepFpuFlags keep;
  form_.MsgLabel2->SetCaption(text);
  form_.Update();
}

void Form1Reporter::BracketError(const std::string& message) {
  const KeepFpuFlags keep;
  Application->ShowMessage(QString::fromStdString(message));
  Application->Terminate();
}
