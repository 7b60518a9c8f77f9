// The Pc ==> d' page: the texts its message label shows in order, the greyed
// button, silent rejections, errors that escape, and the solver's reporter.
#include <QSignalSpy>
#include <QTest>

#include <cfenv>

#include "model/Errors.h"
#include "ui/Form1Reporter.h"
#include "ui/VclControls.h"
#include "UiTestSupport.h"

namespace {

// Follows the Pc-to-d' page from click to outcome: the button is greyed, the search reports its
// upper candidates as "U_b = ..." lines, the outcome replaces them and the button comes back. The
// helpers build the expected lines, while the signal spy, PaintedTexts and EnabledChanges record
// what the label and button really did. PcToDPrime is a replaceable global, so some tests put in a
// search that counts, looks or throws. The last tests call Form1Reporter directly, without a
// click.
QStringList ProgressLines(const QStringList& candidates) {
  QStringList lines;
  for (const QString& candidate : candidates) lines << "U_b = " + candidate;
  return lines;
}

// Upper scan candidates 1, 1.5, ... up to and including `last`.
QStringList ProgressUpTo(double last) {
  QStringList candidates;
  // Steps of 0.5 are exact in binary, so the comparison with last is exact too: ProgressUpTo(2.5)
  // gives 1, 1.5, 2 and 2.5.
  for (double c = 1.0; c <= last; c += 0.5) candidates << QString::number(c);
  return ProgressLines(candidates);
}

QStringList Captions(const QSignalSpy& spy) {
  QStringList captions;
  for (const QList<QVariant>& arguments : spy) captions << arguments[0].toString();
  return captions;
}

const QString kTooSmall = QStringLiteral("Pcの値が小さ過ぎます。");
const QString kTooLarge = QStringLiteral("Pcの値が大き過ぎます。");

}  // namespace

class PcToDPrimePageTest : public QObject {
  Q_OBJECT

  TForm1* form = nullptr;

  void Calculate(const QString& k, const QString& pc) {
    form->KEdit2->SetText(k);
    form->PcEdit->SetText(pc);
    QTest::mouseClick(form->CalcButton2, Qt::LeftButton);
  }

 private slots:
  void init() {
    form = ShowNewForm();
    QVERIFY(form);
  }
  void cleanup() {
    DestroyForm();
    // Test searches capture local variables by reference, so none may stay installed after its
    // test has returned.
    PcToDPrime = DPrimeSearch::DPrimeFromPcByScan;
  }

  void messagesInOrder_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("pc");
    QTest::addColumn<QStringList>("progress");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("K=2 Pc=0.76") << "2" << "0.76" << ProgressUpTo(1) << "d' = 0.99886";
    // At d' = 1, Pc is about 0.76024994, just under 0.76025. Candidate 1 is therefore too low and
    // 1.5 is tried as well, although the answer still shows as 1.
    QTest::newRow("K=2 Pc=0.76025") << "2" << "0.76025" << ProgressUpTo(1.5) << "d' = 1";
    QTest::newRow("K=4 Pc=0.9") << "4" << "0.9" << ProgressUpTo(2.5) << "d' = 2.4516";
    QTest::newRow("K=10 Pc=0.5") << "10" << "0.5" << ProgressUpTo(1.5) << "d' = 1.4748";
    QTest::newRow("K=2 Pc=0.999") << "2" << "0.999" << ProgressUpTo(4.5) << "d' = 4.3702";
    // A negative d' still shows the line for upper candidate 1; lower candidates are not reported.
    QTest::newRow("below chance") << "2" << "0.3" << ProgressUpTo(1) << "d' = -0.74161";
    QTest::newRow("chance K=2") << "2" << "0.5" << ProgressUpTo(1) << "d' = 0";
    QTest::newRow("chance K=4") << "4" << "0.25" << ProgressUpTo(1) << "d' = 0";
    QTest::newRow("tenth lower candidate") << "2" << "0.039" << ProgressUpTo(1) << "d' = -2.4924";
    // Pc at d' = -2.5 is about 0.0385, between this 0.038 and the 0.039 above. No U_b line is
    // expected, so the lower end must be settled before the first upper candidate is reported.
    QTest::newRow("K=2 Pc=0.038") << "2" << "0.038" << QStringList{} << kTooSmall;
    QTest::newRow("K=2 Pc=0.01") << "2" << "0.01" << QStringList{} << kTooSmall;
    QTest::newRow("every Newton step") << "2" << "0.9999999999" << ProgressUpTo(9) << "d' = 8.9963";
    // The line for 9.5 is still shown before the search gives up, so it comes ahead of the
    // message.
    QTest::newRow("beyond d'=9") << "2" << "0.99999999999" << ProgressUpTo(9.5) << kTooLarge;
    // Typed after the initial space, or a Pc typed in front of it.
    QTest::newRow("around the initial space") << " 2" << "0.76 " << ProgressUpTo(1) << "d' = 0.99886";
  }
  void messagesInOrder() {
    QFETCH(QString, k);
    QFETCH(QString, pc);
    QFETCH(QStringList, progress);
    QFETCH(QString, outcome);
    // The three recorders see different things: every caption set, the texts really painted, and
    // each change of the button's enabled state. They must exist before the click.
    QSignalSpy captions(form->MsgLabel2, &TLabel::CaptionSet);
    PaintedTexts painted(form->MsgLabel2);
    EnabledChanges button(form->CalcButton2);

    Calculate(k, pc);

    QCOMPARE(Captions(captions), progress + QStringList{outcome});
    // Each progress line was on the screen before the next step; the last
    // text waits for the event loop like any other change.
    QCOMPARE(painted.texts, progress);
    QCOMPARE(button.states, (std::vector<bool>{false, true}));
    QVERIFY(form->CalcButton2->Enabled());
  }

  void rejectedInputChangesNothing_data() {
    QTest::addColumn<QString>("k");
    QTest::addColumn<QString>("pc");
    QTest::newRow("K=1") << "1" << "0.5";
    QTest::newRow("K=-2") << "-2" << "0.5";
    // Pc must lie strictly between 0 and 1, as d' would be infinite at either end.
    QTest::newRow("Pc=0") << "2" << "0";
    QTest::newRow("Pc=1") << "2" << "1";
    QTest::newRow("Pc=1.5") << "2" << "1.5";
    QTest::newRow("Pc negative") << "2" << "-0.5";
    // 1e-5000 is below the smallest 80-bit value, about 1e-4951, so it turns into 0 and is refused
    // like "0".
    QTest::newRow("Pc underflows to 0") << "2" << "1e-5000";
    QTest::newRow("Pc not a number") << "2" << "abc";
    QTest::newRow("initial spaces") << " " << " ";
    QTest::newRow("K with trailing space") << "2 " << "0.5";
    QTest::newRow("K not an integer") << "2.0" << "0.5";
    QTest::newRow("Pc full-width") << "2" << QStringLiteral("０.5");
  }
  void rejectedInputChangesNothing() {
    QFETCH(QString, k);
    QFETCH(QString, pc);
    int searches = 0;
    // Counts the call and passes it on, so a count of 0 shows that the input was refused before
    // any search began.
    PcToDPrime = [&searches](std::int32_t K, Extended p, UCalcD::SolverReporter* r) {
      ++searches;
      return DPrimeSearch::DPrimeFromPcByScan(K, p, r);
    };
    BoxRecorder boxes;
    QSignalSpy captions(form->MsgLabel2, &TLabel::CaptionSet);
    EnabledChanges button(form->CalcButton2);

    Calculate(k, pc);

    QCOMPARE(searches, 0);
    QCOMPARE(captions.count(), 0);
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("Pc ==> d'"));
    // No state change at all means the input is checked before the button is greyed.
    QVERIFY(button.states.empty());
    QVERIFY(boxes.boxes.empty());
  }

  void buttonIsGreyedOnScreenBeforeTheSearch() {
    EnabledChanges button(form->CalcButton2);
    bool greyedAtSearch = false;
    PcToDPrime = [&](std::int32_t K, Extended p, UCalcD::SolverReporter* r) {
      // Sampled inside the search, since the button is enabled again by the time the click
      // returns. A paint is required too, because a disabled button that has not been repainted
      // still looks active.
      greyedAtSearch = !form->CalcButton2->Enabled() && button.paintsWhileDisabled > 0;
      return DPrimeSearch::DPrimeFromPcByScan(K, p, r);
    };
    Calculate("2", "0.76");
    QVERIFY(greyedAtSearch);
  }

  void escapedErrorReachesErrorBoxAndButtonComesBack() {
    PcToDPrime = [](std::int32_t, Extended, UCalcD::SolverReporter* r) -> DPrimeSearch::Result {
      // One line is shown before the throw, so the error arrives with the search half done.
      r->ShowProgress("U_b = 1");
      throw EOverflow();
    };
    BoxRecorder boxes;
    EnabledChanges button(form->CalcButton2);

    Calculate("2", "0.76");

    QCOMPARE(boxes.boxes.size(), 1u);
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(boxes.boxes[0].caption, Application->Title());
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("Floating point overflow."));
    // No outcome is written after an error, so the last progress line stays.
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("U_b = 1"));
    QCOMPARE(button.states, (std::vector<bool>{false, true}));

    // The real search on the same form shows that the error left the page usable.
    PcToDPrime = DPrimeSearch::DPrimeFromPcByScan;
    Calculate("2", "0.76");
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("d' = 0.99886"));
  }

  void disablingTakesTheFocusFromTheButton() {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
    form->KEdit2->SetText(QStringLiteral("2"));
    form->PcEdit->SetText(QStringLiteral("0.76"));
    form->CalcButton2->setFocus(Qt::TabFocusReason);
    // Space presses the focused button. Greying it drops the focus, and enabling it again does not
    // bring the focus back, so in the end no widget has it.
    QTest::keyClick(form->CalcButton2, Qt::Key_Space);
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("d' = 0.99886"));
    QVERIFY(form->CalcButton2->Enabled());
    QVERIFY(!form->CalcButton2->hasFocus());
    QVERIFY(QApplication::focusWidget() == nullptr);
  }

  void reporterShowsProgressAtOnce() {
    Form1Reporter reporter(*form);
    PaintedTexts painted(form->MsgLabel2);
    const std::string line = "m = 0.85...I am calculating.";
    reporter.ShowProgress(line);
    QCOMPARE(form->MsgLabel2->Caption(), QString::fromStdString(line));
    // No event loop runs in between, so the paint must have happened inside ShowProgress.
    QCOMPARE(painted.texts, QStringList{QString::fromStdString(line)});
  }

  void reporterLeavesTheModelsFloatingPointFlags() {
    Form1Reporter reporter(*form);
    std::feclearexcept(FE_ALL_EXCEPT);
    // A flag raised by the model must survive the painting, and the painting must add none of its
    // own. The second call below repeats this from a clear state.
    std::feraiseexcept(FE_OVERFLOW);
    reporter.ShowProgress("U_b = 1");
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    reporter.ShowProgress("U_b = 1.5");
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
  }

  void bracketErrorShowsBoxThenAsksToTerminate() {
    BoxRecorder boxes;
    const int requestsBefore = Application->TerminateRequests();
    // -1 cannot be a real count, so it would show that the handler never ran.
    int requestsWhileBoxShown = -1;
    // This handler records the box itself and also reads the request count while the box is up,
    // which a check made afterwards could not do.
    Application->MessageBox = [&](QMessageBox::Icon icon, const QString& caption,
                                  const QString& text) {
      boxes.boxes.push_back({icon, caption, text});
      requestsWhileBoxShown = Application->TerminateRequests();
    };
    Form1Reporter reporter(*form);
    reporter.BracketError("上限と下限の組み合わせが不適切です。");
    QCOMPARE(boxes.boxes.size(), 1u);
    // A bracket error has no icon, unlike an escaped exception, whose box is Critical.
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::NoIcon);
    QCOMPARE(boxes.boxes[0].caption, Application->Title());
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("上限と下限の組み合わせが不適切です。"));
    QCOMPARE(requestsWhileBoxShown, requestsBefore);
    QCOMPARE(Application->TerminateRequests(), requestsBefore + 1);
  }
};

MAFC_UI_TEST_MAIN(PcToDPrimePageTest)
#include "tst_pc_to_dprime_page.moc"
