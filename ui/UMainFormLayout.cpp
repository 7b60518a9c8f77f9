// The window's layout: every control with its position and size in pixels,
// its font, its text and its place in the tab order.
#include <QFont>
#include <QFontDatabase>
#include <QString>
#include <QWidget>

#include "ui/UMainForm.h"

#include "ui/VclApplication.h"
#include "ui/VclControls.h"

namespace {

// A proportional Japanese Gothic face: the one the layout was drawn with
// where it is installed, else IPA's.
QFont GothicFont(int pixelSize) {
  const QString preferred = QStringLiteral("ＭＳ Ｐゴシック");
  // The match is on the exact family name, full-width letters included, so a plain ASCII spelling
  // would fall through to the other face.
  QFont font(QFontDatabase::families().contains(preferred)
                 ? preferred
                 : QStringLiteral("IPAPGothic"));
  // Sized in pixels, not points, so text keeps its proportion to the pixel coordinates below
  // whatever the screen's DPI.
  font.setPixelSize(pixelSize);
  return font;
}

// Set on the form and inherited by the buttons, which choose no font; labels and edits override it
// with the larger one.
constexpr int kWindowFontPixels = 12;
constexpr int kControlFontPixels = 19;

TLabel* PlaceLabel(QWidget* page, int left, int top, const QString& caption) {
  auto* label = new TLabel(page);
  // Must precede SetCaption, which calls adjustSize: a font set afterwards would leave the label
  // with a size measured for the old one.
  label->setFont(GothicFont(kControlFontPixels));
  label->move(left, top);
  label->SetCaption(caption);  // width and height follow the caption
  return label;
}

TEdit* PlaceEdit(QWidget* page, int left, int top, int width, int height) {
  auto* edit = new TEdit(page);
  edit->setFont(GothicFont(kControlFontPixels));
  edit->setGeometry(left, top, width, height);
  return edit;
}

TButton* PlaceButton(QWidget* page, int left, int top, int width, int height,
                     const QString& caption) {
  auto* button = new TButton(page);
  button->setGeometry(left, top, width, height);
  button->setText(caption);
  return button;
}

}  // namespace

TForm1::TForm1() {
  setWindowTitle(QStringLiteral("Form1"));
  setFont(GothicFont(kWindowFontPixels));

  PageControl1 = new TPageControl(ClientArea());
  PageControl1->setGeometry(8, 8, 497, 289);
  // Created without a parent; AddPage hands each sheet to the tab widget, which then owns it and
  // its controls.
  TabSheet1 = new TTabSheet;
  TabSheet2 = new TTabSheet;
  PageControl1->AddPage(TabSheet1, QStringLiteral("d' ==> Pc"));
  PageControl1->AddPage(TabSheet2, QStringLiteral("Pc ==> d'"));

  const QString close = QStringLiteral("閉じる");
  const QString calculate = QStringLiteral("計　算");  // U+3000 between

  // d' ==> Pc
  CloseButton1 = PlaceButton(TabSheet1, 304, 184, 75, 25, close);
  // Starts as the page's heading; CalcButton1Click later overwrites it with the result.
  MsgLabel1 = PlaceLabel(TabSheet1, 184, 16, QStringLiteral("d' ==> Pc"));
  Label2 = PlaceLabel(TabSheet1, 144, 64, QStringLiteral("K = "));
  KEdit1 = PlaceEdit(TabSheet1, 176, 64, 121, 27);
  // The label has 176 - 144 = 32 pixels before the edit begins; anything wider is covered, as
  // later siblings stack on top.
  Label3 = PlaceLabel(TabSheet1, 144, 120, QStringLiteral("d' = "));
  DEdit1 = PlaceEdit(TabSheet1, 176, 120, 121, 27);
  CalcButton1 = PlaceButton(TabSheet1, 112, 184, 75, 25, calculate);

  // Pc ==> d'
  CloseButton2 = PlaceButton(TabSheet2, 312, 192, 75, 25, close);
  MsgLabel2 = PlaceLabel(TabSheet2, 184, 24, QStringLiteral("Pc ==> d'"));
  Label5 = PlaceLabel(TabSheet2, 168, 72, QStringLiteral("K = "));
  KEdit2 = PlaceEdit(TabSheet2, 200, 72, 121, 27);
  Label6 = PlaceLabel(TabSheet2, 160, 128, QStringLiteral("Pc = "));
  PcEdit = PlaceEdit(TabSheet2, 200, 128, 121, 27);
  CalcButton2 = PlaceButton(TabSheet2, 120, 192, 75, 25, calculate);

  // Tabs first, then each page's close button, K, second value, calculate.
  QWidget::setTabOrder(PageControl1, CloseButton1);
  // Each call places its second widget right after its first, so the chain has to be built front
  // to back.
  QWidget::setTabOrder(CloseButton1, KEdit1);
  QWidget::setTabOrder(KEdit1, DEdit1);
  QWidget::setTabOrder(DEdit1, CalcButton1);
  QWidget::setTabOrder(CalcButton1, CloseButton2);
  QWidget::setTabOrder(CloseButton2, KEdit2);
  QWidget::setTabOrder(KEdit2, PcEdit);
  QWidget::setTabOrder(PcEdit, CalcButton2);
  PageControl1->setFocus();  // where the keyboard starts

  // The first page added is current by default; this opens the window on the second instead.
  PageControl1->SetActivePage(TabSheet2);
  FitScrollRangeToControls();
  SetOuterBounds(192, 114, 522, 338);

  // Dispatch runs the inner lambda before returning, so capturing by reference is sound there. The
  // button becomes the handler's Sender.
  const auto onClick = [this](TButton* button, void (TForm1::*handler)(QObject*)) {
    connect(button, &QPushButton::clicked, this,
            [this, button, handler] {
              Application->Dispatch([&] { (this->*handler)(button); });
            });
  };
  onClick(CloseButton1, &TForm1::CloseButton1Click);
  onClick(CloseButton2, &TForm1::CloseButton2Click);
  onClick(CalcButton1, &TForm1::CalcButton1Click);
  onClick(CalcButton2, &TForm1::CalcButton2Click);
  // CreateForm calls this after the constructor has returned and the form's pointer is stored, so
  // FormCreate finds every control built.
  OnCreate = [this](QObject* sender) { FormCreate(sender); };
}
