// The window as it opens: pages, texts, where every control sits, fonts,
// keyboard order, scrolling, repainting and closing.
#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

#include "text/UNumText.h"
#include "ui/VclControls.h"
#include "UiTestSupport.h"

namespace {

// Checks the window as a user first meets it: layout, fonts, focus order, scrolling, closing and
// repainting. Every test gets a new form from init and loses it in cleanup, so tests may move
// focus, resize or close it freely. The layout rows name controls by string, Control turns the
// name into a widget of the current form, and ExpectSizedToCaption checks labels against the font
// in use. Tests that send keys call ActivateWindow first, because keyboard focus needs an active
// window.
const QString kCalculate = QString(u'計') + QChar(0x3000) + QString(u'算');

// The comparison is exact, so the full-width letters of the second name matter. Either family will
// do, which lets the tests run wherever one of the two fonts is installed.
bool IsGothicFamily(const QString& family) {
  return family == QStringLiteral("IPAPGothic") ||
         family == QStringLiteral("ＭＳ Ｐゴシック");
}

// Qt Test runs a _data function before init, when the row's form does not exist yet. Rows
// therefore carry names, and the widget is looked up here once the form is there. An unknown name
// gives nullptr, which the caller has to check.
QWidget* Control(TForm1* form, const QString& name) {
  const std::pair<const char*, QWidget*> controls[] = {
      {"MsgLabel1", form->MsgLabel1}, {"Label2", form->Label2},
      {"Label3", form->Label3},       {"CloseButton1", form->CloseButton1},
      {"KEdit1", form->KEdit1},       {"DEdit1", form->DEdit1},
      {"CalcButton1", form->CalcButton1}, {"MsgLabel2", form->MsgLabel2},
      {"Label5", form->Label5},       {"Label6", form->Label6},
      {"CloseButton2", form->CloseButton2}, {"KEdit2", form->KEdit2},
      {"PcEdit", form->PcEdit},       {"CalcButton2", form->CalcButton2}};
  for (const auto& [controlName, widget] : controls) {
    if (name == QLatin1String(controlName)) return widget;
  }
  return nullptr;
}

// One line of text, as wide as the caption (the advance rounded either
// way) and as high as the font's line.
void ExpectSizedToCaption(TLabel* label) {
  const QFontMetrics metrics(label->font());
  QCOMPARE(label->size(), label->sizeHint());
  QVERIFY2(qAbs(label->width() - metrics.horizontalAdvance(label->Caption())) <= 1,
           qPrintable(QString::number(label->width())));
  QCOMPARE(label->height(), metrics.height());
}

}  // namespace

class MainWindowTest : public QObject {
  Q_OBJECT

  TForm1* form = nullptr;

  // A failed QVERIFY returns from this helper only; the calling test records the failure but
  // carries on.
  void ActivateWindow() {
    form->activateWindow();
    QApplication::setActiveWindow(form);
    QVERIFY(QTest::qWaitForWindowActive(form));
  }

 private slots:
  void init() {
    form = ShowNewForm();
    QVERIFY(form);
  }
  void cleanup() { DestroyForm(); }

  void opensOnPcToDPrimePageWithSpacesInTheEdits() {
    QCOMPARE(form->windowTitle(), QStringLiteral("Form1"));
    QCOMPARE(form->PageControl1->ActivePage(), form->TabSheet2);
    QCOMPARE(form->PageControl1->count(), 2);
    QCOMPARE(form->PageControl1->tabText(0), QStringLiteral("d' ==> Pc"));
    QCOMPARE(form->PageControl1->tabText(1), QStringLiteral("Pc ==> d'"));
    QCOMPARE(form->PageControl1->widget(0), form->TabSheet1);
    // Each edit starts with one space, not empty. Text typed without replacing it therefore has a
    // space before or after it, which is why the page tests include such input.
    for (TEdit* edit : {form->KEdit1, form->DEdit1, form->KEdit2, form->PcEdit}) {
      QCOMPARE(edit->Text(), QStringLiteral(" "));
    }
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("Pc ==> d'"));
    QCOMPARE(form->MsgLabel1->Caption(), QStringLiteral("d' ==> Pc"));
    QCOMPARE(form->Label2->Caption(), QStringLiteral("K = "));
    QCOMPARE(form->Label3->Caption(), QStringLiteral("d' = "));
    QCOMPARE(form->Label5->Caption(), QStringLiteral("K = "));
    QCOMPARE(form->Label6->Caption(), QStringLiteral("Pc = "));
    QCOMPARE(form->CloseButton1->text(), QStringLiteral("閉じる"));
    QCOMPARE(form->CloseButton2->text(), QStringLiteral("閉じる"));
    QCOMPARE(form->CalcButton1->text(), kCalculate);
    QCOMPARE(form->CalcButton2->text(), kCalculate);
    for (TButton* button : {form->CloseButton1, form->CloseButton2,
                            form->CalcButton1, form->CalcButton2}) {
      QVERIFY(button->Enabled());
      // Both flags must be off: a default or autoDefault button could be pressed by Enter in a
      // dialog. enterAndEscPressNothing checks the resulting behaviour.
      QVERIFY(!button->isDefault());
      QVERIFY(!button->autoDefault());
    }
  }

  void windowSitsWhereItWasLaidOut() {
    QCOMPARE(form->frameGeometry().topLeft(), QPoint(192, 114));
    // Outer size 522 x 338; with no frame known the client area has it all.
    QCOMPARE(form->frameGeometry().size(), QSize(522, 338));
    // geometry() is relative to the parent and mapTo() to the form. Equal positions show that the
    // scroll area in between adds no margin or offset.
    QCOMPARE(form->PageControl1->geometry(), QRect(8, 8, 497, 289));
    QCOMPARE(form->PageControl1->mapTo(form, QPoint(0, 0)), QPoint(8, 8));
  }

  void controlLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("page");
    // Bounds are relative to the page the control sits on, so they mean something only together
    // with the parent check in controlLayout.
    QTest::addColumn<QRect>("bounds");
    QTest::addColumn<int>("fontPixels");
    // Labels: the width and height given are those of the layout's own
    // font; here they must follow the caption in the font in use.
    QTest::newRow("MsgLabel1") << "MsgLabel1" << 1 << QRect(184, 16, 77, 19) << 19;
    QTest::newRow("Label2") << "Label2" << 1 << QRect(144, 64, 33, 19) << 19;
    QTest::newRow("Label3") << "Label3" << 1 << QRect(144, 120, 35, 19) << 19;
    QTest::newRow("CloseButton1") << "CloseButton1" << 1 << QRect(304, 184, 75, 25) << 12;
    QTest::newRow("KEdit1") << "KEdit1" << 1 << QRect(176, 64, 121, 27) << 19;
    QTest::newRow("DEdit1") << "DEdit1" << 1 << QRect(176, 120, 121, 27) << 19;
    QTest::newRow("CalcButton1") << "CalcButton1" << 1 << QRect(112, 184, 75, 25) << 12;
    QTest::newRow("MsgLabel2") << "MsgLabel2" << 2 << QRect(184, 24, 77, 19) << 19;
    QTest::newRow("Label5") << "Label5" << 2 << QRect(168, 72, 33, 19) << 19;
    // Label6 reaches x = 160 + 44 = 204, past the left edge of PcEdit at 200, so in these bounds
    // the two overlap by 4 pixels.
    QTest::newRow("Label6") << "Label6" << 2 << QRect(160, 128, 44, 19) << 19;
    QTest::newRow("CloseButton2") << "CloseButton2" << 2 << QRect(312, 192, 75, 25) << 12;
    QTest::newRow("KEdit2") << "KEdit2" << 2 << QRect(200, 72, 121, 27) << 19;
    QTest::newRow("PcEdit") << "PcEdit" << 2 << QRect(200, 128, 121, 27) << 19;
    QTest::newRow("CalcButton2") << "CalcButton2" << 2 << QRect(120, 192, 75, 25) << 12;
  }
  void controlLayout() {
    QFETCH(QString, name);
    QFETCH(int, page);
    QFETCH(QRect, bounds);
    QFETCH(int, fontPixels);
    QWidget* control = Control(form, name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), page == 1 ? form->TabSheet1 : form->TabSheet2);
    QCOMPARE(control->font().pixelSize(), fontPixels);
    // QFontInfo gives the family really used after font matching; font().family() would only
    // repeat the name asked for and pass even with the font absent.
    QVERIFY2(IsGothicFamily(QFontInfo(control->font()).family()),
             qPrintable(QFontInfo(control->font()).family()));
    if (auto* label = qobject_cast<TLabel*>(control)) {
      // Only the position of a label is fixed. Its size depends on the installed font, so it is
      // measured against the caption and not against bounds.
      QCOMPARE(label->pos(), bounds.topLeft());
      ExpectSizedToCaption(label);
      QVERIFY(label->autoFillBackground());
      QCOMPARE(label->focusPolicy(), Qt::NoFocus);
    } else {
      QCOMPARE(control->geometry(), bounds);
    }
  }

  void labelFollowsItsCaption() {
    TLabel* label = form->MsgLabel2;
    const QRect before = label->geometry();
    // The first caption is wider than the opening "Pc ==> d'" and the second narrower, so both
    // growing and shrinking are covered. The top left corner must stay put each time, so the label
    // changes on its right side only.
    label->SetCaption(QStringLiteral("Pcの値が大き過ぎます。"));
    QCOMPARE(label->pos(), before.topLeft());
    ExpectSizedToCaption(label);
    QVERIFY(label->width() > before.width());
    label->SetCaption(QStringLiteral("d' = 1"));
    QCOMPARE(label->pos(), before.topLeft());
    ExpectSizedToCaption(label);
    QVERIFY(label->width() < before.width());
  }

  void japaneseCaptionsHaveGlyphs() {
    const QFontMetrics window(form->CalcButton2->font());
    for (QChar c : QStringLiteral("計　算閉じる")) QVERIFY(window.inFont(c));
    const QFontMetrics control(form->MsgLabel2->font());
    // This string merges the "too small" and "too large" messages, so one loop covers the
    // characters of both.
    for (QChar c : QStringLiteral("Pcの値が小さ大き過ぎます。")) QVERIFY(control.inFont(c));
  }

  void tabKeyFollowsTheLayoutOrder() {
    ActivateWindow();
    QCOMPARE(QApplication::focusWidget(), form->PageControl1->tabBar());

    // The key goes to whatever has the focus now, so each call starts where the last one ended and
    // the calls below cannot be reordered.
    const auto expectTabTo = [](QWidget* next) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget(), next);
    };
    expectTabTo(form->CloseButton2);
    expectTabTo(form->KEdit2);
    expectTabTo(form->PcEdit);
    expectTabTo(form->CalcButton2);
    // After the last control the focus wraps to the tab bar, so controls on the hidden page are
    // skipped.
    expectTabTo(form->PageControl1->tabBar());

    // The focus is on the tab bar at this point, so changing the page leaves it there and the next
    // Tab enters the new page.
    form->PageControl1->SetActivePage(form->TabSheet1);
    expectTabTo(form->CloseButton1);
    expectTabTo(form->KEdit1);
    expectTabTo(form->DEdit1);
    expectTabTo(form->CalcButton1);
    expectTabTo(form->PageControl1->tabBar());
  }

  void keyboardFocusSelectsTheWholeEditText() {
    ActivateWindow();
    form->KEdit2->SetText(QStringLiteral(" "));
    form->PcEdit->SetText(QStringLiteral("0.76"));
    // CloseButton2 comes just before KEdit2 in the tab order, so the next Tab enters that edit
    // from the keyboard.
    form->CloseButton2->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->CloseButton2, Qt::Key_Tab);
    QCOMPARE(form->KEdit2->selectedText(), QStringLiteral(" "));
    // The typed digit replaces the selected space. Without the selection the text would keep the
    // space beside the 2.
    QTest::keyClick(form->KEdit2, Qt::Key_2);
    QCOMPARE(form->KEdit2->Text(), QStringLiteral("2"));
    QTest::keyClick(form->KEdit2, Qt::Key_Tab);
    QCOMPARE(form->PcEdit->selectedText(), QStringLiteral("0.76"));
    QTest::keyClick(form->PcEdit, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(form->KEdit2->selectedText(), QStringLiteral("2"));

    // Focus given by the program counts as entering by keyboard too.
    form->CalcButton2->setFocus(Qt::TabFocusReason);
    form->PcEdit->setFocus(Qt::OtherFocusReason);
    QCOMPARE(form->PcEdit->selectedText(), QStringLiteral("0.76"));

    // A click puts the caret where it was clicked instead.
    QTest::mouseClick(form->PcEdit, Qt::LeftButton, {}, QPoint(5, 10));
    QCOMPARE(form->PcEdit->selectedText(), QString());
  }

  void enterAndEscPressNothing() {
    ActivateWindow();
    // The input has to be valid: with refused input the caption would stay the same even if a key
    // did press the button.
    form->KEdit2->SetText(QStringLiteral("2"));
    form->PcEdit->SetText(QStringLiteral("0.76"));
    for (QWidget* target : {static_cast<QWidget*>(form->PcEdit),
                            static_cast<QWidget*>(form->CalcButton2)}) {
      target->setFocus(Qt::TabFocusReason);
      // Key_Return is the main key and Key_Enter the one on the keypad; Qt reports them
      // separately, so both are tried.
      QTest::keyClick(target, Qt::Key_Return);
      QTest::keyClick(target, Qt::Key_Enter);
      QTest::keyClick(target, Qt::Key_Escape);
    }
    QCOMPARE(form->MsgLabel2->Caption(), QStringLiteral("Pc ==> d'"));
    QVERIFY(form->isVisible());
  }

  void smallWindowScrollsAndControlsStayPut() {
    auto* scroller = form->findChild<QScrollArea*>();
    QVERIFY(scroller);
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QVERIFY(!scroller->verticalScrollBar()->isVisible());

    // The page control ends at x = 8 + 497 = 505 and y = 8 + 289 = 297. A 300 x 200 window is
    // short in both directions, so both scroll bars are needed.
    form->resize(300, 200);
    // Showing the scroll bars may wait for posted layout events, so these have to run before the
    // checks.
    QCoreApplication::processEvents();
    QVERIFY(scroller->horizontalScrollBar()->isVisible());
    QVERIFY(scroller->verticalScrollBar()->isVisible());
    QCOMPARE(form->PageControl1->geometry(), QRect(8, 8, 497, 289));

    form->resize(900, 700);
    QCoreApplication::processEvents();
    QVERIFY(!scroller->horizontalScrollBar()->isVisible());
    QCOMPARE(form->PageControl1->geometry(), QRect(8, 8, 497, 289));
    QCOMPARE(form->PageControl1->mapTo(form, QPoint(0, 0)), QPoint(8, 8));
    QCOMPARE(form->CalcButton2->geometry(), QRect(120, 192, 75, 25));
  }

  void closeButtonsEndTheProgram_data() {
    QTest::addColumn<int>("page");
    // The page number stands in for the button, because no form exists yet while the rows are
    // being built.
    QTest::newRow("CloseButton1") << 1;
    QTest::newRow("CloseButton2") << 2;
  }
  void closeButtonsEndTheProgram() {
    QFETCH(int, page);
    form->PageControl1->SetActivePage(page == 1 ? form->TabSheet1 : form->TabSheet2);
    // Comparing with the count before the click keeps requests made by earlier tests out of the
    // result.
    const int requestsBefore = Application->TerminateRequests();
    QTest::mouseClick(page == 1 ? form->CloseButton1 : form->CloseButton2,
                      Qt::LeftButton);
    QVERIFY(!form->isVisible());
    QCOMPARE(Application->TerminateRequests(), requestsBefore + 1);
  }

  void updateRepaintsAtOnceAndHandlesNoEvents() {
    PaintedTexts painted(form->MsgLabel2);
    bool postedEventRan = false;
    // This queued call is a probe: it would run during Update() if that handled posted events.
    QMetaObject::invokeMethod(
        form, [&] { postedEventRan = true; }, Qt::QueuedConnection);
    form->MsgLabel2->SetCaption(QStringLiteral("U_b = 1"));
    form->Update();
    QCOMPARE(painted.texts, QStringList{QStringLiteral("U_b = 1")});
    QVERIFY(!postedEventRan);
    // Running the loop now proves that the probe was really waiting, so the check before it was
    // not empty.
    QCoreApplication::processEvents();
    QVERIFY(postedEventRan);
  }

  void localeChangeToTheWindowRereadsDecimalSeparator() {
    // LC_ALL outranks LC_NUMERIC and LANG, so the environment now gives ".". With "," set
    // beforehand, a "." at the end can only come from reading the locale again.
    qputenv("LC_ALL", "C");
    UNumText::SetDecimalSeparator(',');
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(form, &change);
    QCOMPARE(UNumText::DecimalSeparator(), '.');
  }
};

MAFC_UI_TEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
