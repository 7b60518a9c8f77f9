// The standard controls the window is made of, with the few services its
// handlers use: label captions, edit texts, button enabling, pages.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include <string>

// A one-line caption that sizes itself to its text, left and top aligned,
// opaque on its parent's background colour.
class TLabel : public QLabel {
  Q_OBJECT

 public:
  explicit TLabel(QWidget* parent);

  QString Caption() const { return text(); }
  void SetCaption(const QString& caption);
  void SetCaption(const std::string& utf8Caption);

 signals:
  // Every caption set, even one equal to the current text.
  void CaptionSet(const QString& caption);
};

// Single-line edit box.  Its text is read exactly as the user left it.  Focus
// that enters other than by a mouse click selects the whole text, so typing
// replaces it.
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent);

  QString Text() const { return text(); }
  void SetText(const QString& text) { setText(text); }

 protected:
  void focusInEvent(QFocusEvent* event) override;
};

// Push button that is never a default button: Enter and Esc press nothing.
class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent);

  bool Enabled() const { return isEnabled(); }
  // Disabling the focused button leaves the window without a focused control
  // rather than moving the focus on.
  void SetEnabled(bool enabled);
};

// One page of a page control; drawn in the window's background colour.
class TTabSheet : public QWidget {
 public:
  TTabSheet() { setAutoFillBackground(true); }
};

class TPageControl : public QTabWidget {
 public:
  explicit TPageControl(QWidget* parent) : QTabWidget(parent) {}

  void AddPage(TTabSheet* page, const QString& caption) {
    addTab(page, caption);
  }
  QWidget* ActivePage() const { return currentWidget(); }
  void SetActivePage(TTabSheet* page) { setCurrentWidget(page); }
};
