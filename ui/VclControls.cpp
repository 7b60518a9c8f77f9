#include "ui/VclControls.h"

#include <QFocusEvent>

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setWordWrap(false);
  setTextFormat(Qt::PlainText);
  setAutoFillBackground(true);
  setMargin(0);
}

void TLabel::SetCaption(const QString& caption) {
  setText(caption);
  adjustSize();
  emit CaptionSet(caption);
}

void TLabel::SetCaption(const std::string& utf8Caption) {
  SetCaption(QString::fromStdString(utf8Caption));
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {}

void TEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Returning to the window restores the previous selection; a click puts
  // the caret where it was clicked.  Any other way in selects everything.
  switch (event->reason()) {
    case Qt::MouseFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
      break;
    default:
      selectAll();
  }
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  setAutoDefault(false);
  setDefault(false);
}

void TButton::SetEnabled(bool enabled) {
  if (!enabled && hasFocus()) clearFocus();
  setEnabled(enabled);
}
