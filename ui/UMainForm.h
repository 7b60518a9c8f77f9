// The calculator's window: two pages, d' to Pc and Pc to d'.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>

#include "model/DPrimeSearch.h"
#include "ui/VclForm.h"

class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TTabSheet;

class TForm1 : public TForm {
 public:
  TForm1();

  TPageControl* PageControl1;
  TTabSheet* TabSheet1;
  TTabSheet* TabSheet2;
  TButton* CloseButton1;
  TButton* CloseButton2;
  TLabel* MsgLabel1;
  TLabel* Label2;
  TEdit* KEdit1;
  TLabel* Label3;
  TEdit* DEdit1;
  TLabel* MsgLabel2;
  TButton* CalcButton1;
  TLabel* Label5;
  TEdit* KEdit2;
  TLabel* Label6;
  TEdit* PcEdit;
  TButton* CalcButton2;

  void CloseButton1Click(QObject* Sender);
  void CloseButton2Click(QObject* Sender);
  void CalcButton1Click(QObject* Sender);
  void FormCreate(QObject* Sender);
  void CalcButton2Click(QObject* Sender);
};

// The one window, set as soon as it is created.
extern TForm1* Form1;

// The Pc to d' conversion behind CalcButton2: bracket scans and solve.
// Replaceable so that tests can make it fail; the program never changes it.
using PcToDPrimeFunction = std::function<DPrimeSearch::Result(
    std::int32_t K, Extended pc, UCalcD::SolverReporter* reporter)>;
extern PcToDPrimeFunction PcToDPrime;
