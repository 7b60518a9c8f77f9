// The handlers of the window.  Its layout is built in UMainFormLayout.cpp.
#include "ui/UMainForm.h"

#include "model/Errors.h"
#include "model/UCalcPc.h"
#include "text/UNumText.h"
#include "ui/Form1Reporter.h"
#include "ui/ScopeExit.h"
#include "ui/VclControls.h"

using UNumText::ffGeneral;
using UNumText::FloatToStrF;
using UNumText::StrToFloat;
using UNumText::StrToInt;

TForm1* Form1 = nullptr;

PcToDPrimeFunction PcToDPrime = DPrimeSearch::DPrimeFromPcByScan;

void TForm1::FormCreate(QObject*) {
  KEdit1->SetText(QStringLiteral(" "));
  DEdit1->SetText(QStringLiteral(" "));
  KEdit2->SetText(QStringLiteral(" "));
  PcEdit->SetText(QStringLiteral(" "));
}

void TForm1::CloseButton1Click(QObject*) { Close(); }

void TForm1::CloseButton2Click(QObject*) { Close(); }

void TForm1::CalcButton1Click(QObject*) {
  std::int32_t k = 0;
  Extended dPrime = 0;
  try {
    k = StrToInt(KEdit1->Text().toStdString());
    dPrime = StrToFloat(DEdit1->Text().toStdString());
    if (k < 2) throw Exception("Invalid value for K");
  } catch (...) {
    return;  // unusable input: nothing happens, nothing is said
  }
  // Errors of the model from here on go to the error box.
  const Extended pc = UCalcPc::PcFromDPrime(k, dPrime);
  MsgLabel1->SetCaption("Pc = " + FloatToStrF(pc, ffGeneral, 5, 3));
}

void TForm1::CalcButton2Click(QObject*) {
  std::int32_t k = 0;
  Extended pc = 0;
  try {
    k = StrToInt(KEdit2->Text().toStdString());
    pc = StrToFloat(PcEdit->Text().toStdString());
    if (k < 2) throw Exception("値が不適切です");
    if (!(pc > 0)) throw Exception("値が不適切です");  // NaN fails here
    if (!(pc < 1)) throw Exception("値が不適切です");
  } catch (...) {
    return;  // unusable input: nothing happens, nothing is said
  }

  CalcButton2->SetEnabled(false);
  // Enabled again however the calculation ends, an escaping error included:
  // otherwise the page could not calculate again until a restart.
  const ScopeExit enableAgain([this] { CalcButton2->SetEnabled(true); });
  Update();  // show the greyed button now; the calculation holds the thread

  Form1Reporter reporter(*this);
  const DPrimeSearch::Result result = PcToDPrime(k, pc, &reporter);
  switch (result.outcome) {
    case DPrimeSearch::Outcome::PcTooSmall:
      MsgLabel2->SetCaption(QStringLiteral("Pcの値が小さ過ぎます。"));
      break;
    case DPrimeSearch::Outcome::PcTooLarge:
      MsgLabel2->SetCaption(QStringLiteral("Pcの値が大き過ぎます。"));
      break;
    case DPrimeSearch::Outcome::Solved:
      MsgLabel2->SetCaption("d' = " +
                            FloatToStrF(result.dPrime, ffGeneral, 5, 3));
      break;
  }
}
