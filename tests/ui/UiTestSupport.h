// Shared pieces of the window tests: the test program's main, a fresh shown
// window per test, and recorders for message boxes, repaints and button
// states.
#pragma once

#include <QEvent>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include <vector>

#include "ui/UMainForm.h"
#include "ui/VclApplication.h"

// The tests run inside the program's own application object, so that errors
// escaping a handler take the same road as in the program.
#define MAFC_UI_TEST_MAIN(TestClass)             \
  int main(int argc, char** argv) {              \
    TApplication app(argc, argv);                \
    TestClass test;                              \
    return QTest::qExec(&test, argc, argv);      \
  }

struct BoxShown {
  QMessageBox::Icon icon;
  QString caption;
  QString text;
};

// Records the message boxes instead of showing them, while it exists.
class BoxRecorder {
 public:
  BoxRecorder() : previous_(Application->MessageBox) {
    Application->MessageBox = [this](QMessageBox::Icon icon,
                                     const QString& caption,
                                     const QString& text) {
      boxes.push_back({icon, caption, text});
    };
  }
  ~BoxRecorder() { Application->MessageBox = previous_; }

  std::vector<BoxShown> boxes;

 private:
  TApplication::MessageBoxFunction previous_;
};

// Creates the window as the program does and shows it.
inline TForm1* ShowNewForm() {
  Application->CreateForm(Form1);
  Form1->show();
  if (!QTest::qWaitForWindowExposed(Form1)) return nullptr;
  return Form1;
}

inline void DestroyForm() {
  delete Form1;
  Form1 = nullptr;
}

// The text a label had each time it was painted.
class PaintedTexts : public QObject {
 public:
  explicit PaintedTexts(QLabel* label) : label_(label) {
    label->installEventFilter(this);
  }
  QStringList texts;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == label_ && event->type() == QEvent::Paint) {
      texts << label_->text();
    }
    return false;
  }

 private:
  QLabel* label_;
};

// A widget's enabled state after each change, and whether it was painted
// while disabled.
class EnabledChanges : public QObject {
 public:
  explicit EnabledChanges(QWidget* widget) : widget_(widget) {
    widget->installEventFilter(this);
  }
  std::vector<bool> states;
  int paintsWhileDisabled = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != widget_) return false;
    if (event->type() == QEvent::EnabledChange) {
      states.push_back(widget_->isEnabled());
    } else if (event->type() == QEvent::Paint && !widget_->isEnabled()) {
      ++paintsWhileDisabled;
    }
    return false;
  }

 private:
  QWidget* widget_;
};
