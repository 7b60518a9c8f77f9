// The application object: its title, the default error box for errors that
// escape a handler, termination and the decimal separator on locale changes.
#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTest>

#include <cstdlib>
#include <functional>
#include <stdexcept>

#include "model/Errors.h"
#include "text/UNumText.h"
#include "UiTestSupport.h"

namespace {

// An object whose event handler fails the way a click handler can.
class Failing : public QObject {
 public:
  // The callable decides what is thrown, so one class covers errors of different types.
  explicit Failing(std::function<void()> fail) : fail_(std::move(fail)) {}

 protected:
  // When fail_ throws, the exception leaves through this function and the base class call is
  // skipped, so the error travels on to whatever delivered the event.
  bool event(QEvent* event) override {
    if (event->type() == QEvent::User) fail_();
    return QObject::event(event);
  }

 private:
  std::function<void()> fail_;
};

}  // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row.
class ApplicationTest : public QObject {
  Q_OBJECT

 private slots:
  // The rows fix the order of steps: drop the folder, cut at the first dot, then keep the first
  // letter and lower the rest. "C:/Tools/MAFC.EXE" becomes "MAFC.EXE", "MAFC" and finally "Mafc".
  void titleFromFileName_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/mafc-calc" << "mafc-calc";
    QTest::newRow("upper case") << "C:/Tools/MAFC.EXE" << "Mafc";
    QTest::newRow("first kept") << "/x/mAFC" << "mafc";
    QTest::newRow("cut at first dot") << "calc.tar.gz" << "calc";
    QTest::newRow("dot in folder") << "/a.b/Calc" << "Calc";
    QTest::newRow("one letter") << "/bin/Q" << "Q";
  }
  void titleFromFileName() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(TApplication::TitleFromFileName(path), title);
  }

  // The title follows the name of the executable, so renaming the test program requires a change
  // here.
  void titleIsThisProgramsName() {
    QCOMPARE(Application->Title(), QStringLiteral("tst_application"));
  }

  // The rows on either side of '.' (46) pin the boundary: a last character of code 45 gets no
  // period, one of code 47 does. An empty message stays empty.
  void errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("period added") << "Floating point overflow"
                                  << "Floating point overflow.";
    QTest::newRow("empty") << "" << "";
    QTest::newRow("ends in period") << "Done." << "Done.";
    QTest::newRow("ends in space") << "a " << "a ";
    QTest::newRow("ends in '-' (45)") << "a-" << "a-";
    QTest::newRow("ends in '/' (47)") << "a/" << "a/.";
    QTest::newRow("Japanese") << QStringLiteral("値が不適切です")
                              << QStringLiteral("値が不適切です.");
  }
  void errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, text);
    QCOMPARE(TApplication::ErrorBoxText(message), text);
  }

  void escapedErrorShowsStopBoxAndProgramGoesOn() {
    // Must exist before the event is sent, so that the box is recorded and no real one waits for a
    // click.
    BoxRecorder recorder;
    Failing failing([] { throw EOverflow(); });
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    // QCOMPARE leaves the test function on a mismatch, so this check also protects the indexing
    // below.
    QCOMPARE(recorder.boxes.size(), 1u);
    QCOMPARE(recorder.boxes[0].icon, QMessageBox::Critical);
    QCOMPARE(recorder.boxes[0].caption, Application->Title());
    QCOMPARE(recorder.boxes[0].text, QStringLiteral("Floating point overflow."));

    // The next failure is reported the same way: nothing was left broken.
    Failing other([] { throw Exception("Integer overflow"); });
    QCoreApplication::sendEvent(&other, &event);
    QCOMPARE(recorder.boxes.size(), 2u);
    QCOMPARE(recorder.boxes[1].text, QStringLiteral("Integer overflow."));
  }

  // An int has no message to show, so only the box and its icon are checked, not the text.
  void errorOfUnknownKindIsReportedToo() {
    BoxRecorder recorder;
    Failing failing([] { throw 42; });
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&failing, &event);
    QCOMPARE(recorder.boxes.size(), 1u);
    QCOMPARE(recorder.boxes[0].icon, QMessageBox::Critical);
  }

  void terminateEndsTheLoopAfterTheHandlerReturns() {
    bool handlerFinished = false;
    // The queued connection delays the lambda until exec() runs the loop; a direct call would
    // terminate before there was a loop to end. Capturing by reference works because exec()
    // returns while handlerFinished is still in scope.
    QMetaObject::invokeMethod(
        Application,
        [&] {
          Application->Terminate();
          handlerFinished = true;
        },
        Qt::QueuedConnection);
    QCOMPARE(Application->exec(), 0);
    QVERIFY(handlerFinished);
  }

  void localeChangeRereadsDecimalSeparator() {
    qputenv("LC_ALL", "C");
    // Starting from ',' makes the final '.' proof that the separator was read again.
    UNumText::SetDecimalSeparator(',');
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(Application, &change);
    QCOMPARE(UNumText::DecimalSeparator(), '.');
  }
};

MAFC_UI_TEST_MAIN(ApplicationTest)
#include "tst_application.moc"
