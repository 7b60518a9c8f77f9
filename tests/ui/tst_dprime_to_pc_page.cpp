// The d' ==> Pc page: results, rejected inputs and the error box.
#include <QSignalSpy>
#include <QTest>

#include "text/UNumText.h"
#include "ui/VclControls.h"
#include "UiTestSupport.h"

// Works the d'-to-Pc page through its own widgets: Calculate fills both edits and clicks the
// button, and the tests then read MsgLabel1. init builds a new form for each test and each data
// row, so no caption carries over from one to the next. Tests of refused or failing input also
// count caption signals and recorded boxes, which tells a silent refusal from a reported error.
class DPrimeToPcPageTest : public QObject {
  Q_OBJECT

  TForm1* form = nullptr;

  void Calculate(const QString& k, const QString& dPrime) {
    form->KEdit1->SetText(k);
    form->DEdit1->SetText(dPrime);
    QTest::mouseClick(form->CalcButton1, Qt::LeftButton);
  }

 private slots:
  void init() {
    form = ShowNewForm();
    QVERIFY(form);
    // The form opens on TabSheet2, so this page has to be brought forward before its button is
    // clicked.
    form->PageControl1->SetActivePage(form->TabSheet1);
  }
  void cleanup() {
    DestroyForm();
    // The separator belongs to the process, not the form, so a comma left behind would break the
    // rows that type or expect ".".
    UNumText::SetDecimalSeparator('.');
  }

  void result_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("dPrime");
    QTest::addColumn<QString>("caption");
    QTest::newRow("K=2 d'=1") << "2" << "1" << "Pc = 0.76025";
    QTest::newRow("K=2 d'=0") << "2" << "0" << "Pc = 0.5";
    QTest::newRow("K=2 d'=-1") << "2" << "-1" << "Pc = 0.23975";
    QTest::newRow("K=4 d'=1") << "4" << "1" << "Pc = 0.55203";
    QTest::newRow("K=10 d'=2") << "10" << "2" << "Pc = 0.67365";
    QTest::newRow("fixed down to 1e-4") << "2" << "-5" << "Pc = 0.00020348";
    // 0.00020348 is 0.20348 * 10^-3, the last exponent shown in fixed form; 1.1045E-5 is 0.11045 *
    // 10^-4 and goes to scientific.
    QTest::newRow("scientific below") << "2" << "-6" << "Pc = 1.1045E-5";
    QTest::newRow("K=2 d'=30") << "2" << "30" << "Pc = 1";
    // Typed after the initial space, or a d' typed in front of it.
    QTest::newRow("space before K") << " 2" << " 1" << "Pc = 0.76025";
    QTest::newRow("space after d'") << "2" << "1 " << "Pc = 0.76025";
  }
  void result() {
    QFETCH(QString, k);
    QFETCH(QString, dPrime);
    QFETCH(QString, caption);
    Calculate(k, dPrime);
    QCOMPARE(form->MsgLabel1->Caption(), caption);
  }

  void newResultReplacesTheLine() {
    Calculate("2", "1");
    Calculate("2", "-6");
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("Pc = 1.1045E-5"));
  }

  void rejectedInputChangesNothing_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("dPrime");
    QTest::newRow("K=1") << "1" << "1";
    QTest::newRow("K=0") << "0" << "1";
    QTest::newRow("K=-3") << "-3" << "1";
    QTest::newRow("K=2.5") << "2.5" << "1";
    QTest::newRow("K initial space") << " " << "1";
    // K takes spaces only in front, whereas d' also takes them behind: "1 " is accepted in
    // result_data.
    QTest::newRow("K with trailing space") << "2 " << "1";
    QTest::newRow("K empty") << "" << "1";
    QTest::newRow("K full-width digit") << QStringLiteral("２") << "1";
    QTest::newRow("d' initial space") << "2" << " ";
    QTest::newRow("d' not a number") << "2" << "abc";
    QTest::newRow("d' two separators") << "2" << "1.2.3";
    QTest::newRow("d' comma") << "2" << "0,5";
  }
  void rejectedInputChangesNothing() {
    QFETCH(QString, k);
    QFETCH(QString, dPrime);
    BoxRecorder boxes;
    Calculate("2", "1");
    // The spy is created after the first calculation, so it counts only what the rejected input
    // causes.
    QSignalSpy captions(form->MsgLabel1, &TLabel::CaptionSet);
    Calculate(k, dPrime);
    QCOMPARE(captions.count(), 0);
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("Pc = 0.76025"));
    QVERIFY(boxes.boxes.empty());
  }

  void overflowGoesToTheErrorBoxAndThePageGoesOn() {
    BoxRecorder boxes;
    QSignalSpy captions(form->MsgLabel1, &TLabel::CaptionSet);
    // 1e3000 fits the 80-bit range, which ends near 1e4932, but its square would not.
    Calculate("2", "1e3000");
    QCOMPARE(boxes.boxes.size(), 1u);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].caption, Application->Title());
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Floating point overflow."));
    QCOMPARE(captions.count(), 0);
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("d' ==> Pc"));

    Calculate("2", "1");
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("Pc = 0.76025"));
    QCOMPARE(boxes.boxes.size(), 1u);
  }

  void commaSeparatorForEntryAndDisplay() {
    UNumText::SetDecimalSeparator(',');
    Calculate("2", "0,5");
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("Pc = 0,63816"));
  }
};

MAFC_UI_TEST_MAIN(DPrimeToPcPageTest)
#include "tst_dprime_to_pc_page.moc"
