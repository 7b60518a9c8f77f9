#include "ui/VclForm.h"

#include <QCloseEvent>
#include <QEvent>
#include <QRect>
#include <QScrollArea>
#include <QVBoxLayout>

#include "text/UNumText.h"
#include "ui/VclApplication.h"

TForm::TForm()
    : scroller_(new QScrollArea(this)), client_(new QWidget) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(scroller_);

  scroller_->setFrameShape(QFrame::NoFrame);
  scroller_->setFocusPolicy(Qt::NoFocus);
  scroller_->setWidgetResizable(true);
  scroller_->setBackgroundRole(QPalette::Window);
  scroller_->viewport()->setBackgroundRole(QPalette::Window);
  scroller_->setWidget(client_);
  client_->setBackgroundRole(QPalette::Window);
  client_->setAutoFillBackground(true);
}

void TForm::SetOuterBounds(int left, int top, int width, int height) {
  outerSize_ = QSize(width, height);
  outerSizeFitted_ = false;
  move(left, top);  // a window's position is that of its frame
  resize(outerSize_);
  FitOuterSizeToFrame();
}

void TForm::FitOuterSizeToFrame() {
  if (outerSizeFitted_ || !isVisible()) return;
  const QSize frame = frameGeometry().size() - size();
  if (frame.isNull()) return;  // frame not known (yet)
  outerSizeFitted_ = true;
  resize(outerSize_ - frame);
}

void TForm::FitScrollRangeToControls() {
  QRect extent;
  for (QObject* child : client_->children()) {
    if (auto* control = qobject_cast<QWidget*>(child)) {
      extent |= control->geometry();
    }
  }
  client_->setMinimumSize(extent.right() + 1, extent.bottom() + 1);
}

void TForm::Update() { window()->repaint(); }

void TForm::changeEvent(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) UNumText::ReadDecimalSeparator();
  QWidget::changeEvent(event);
}

void TForm::closeEvent(QCloseEvent* event) {
  QWidget::closeEvent(event);
  if (event->isAccepted() && Application &&
      Application->MainForm() == this) {
    Application->Terminate();
  }
}

void TForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  FitOuterSizeToFrame();
}

void TForm::moveEvent(QMoveEvent* event) {
  QWidget::moveEvent(event);
  // A window manager reports its frame some time after the window appears.
  FitOuterSizeToFrame();
}
