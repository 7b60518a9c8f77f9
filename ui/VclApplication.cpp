#include "ui/VclApplication.h"

#include <QEvent>
#include <QFileInfo>

#include <clocale>
#include <exception>

#include "text/UNumText.h"
#include "ui/VclForm.h"

TApplication* Application = nullptr;

namespace {

void ShowRealBox(QMessageBox::Icon icon, const QString& caption,
                 const QString& text) {
  QMessageBox box(icon, caption, text, QMessageBox::Ok,
                  QApplication::activeWindow());
  box.exec();
}

}  // namespace

TApplication::TApplication(int& argc, char** argv)
    : QApplication(argc, argv),
      MessageBox(ShowRealBox),
      title_(TitleFromFileName(QCoreApplication::applicationFilePath())) {
  Application = this;
  // QApplication switches the C library to the user's locale; keep C number
  // conversions in the C locale: the calculator's own entry and display rules
  // decide the decimal separator.
  std::setlocale(LC_NUMERIC, "C");
  UNumText::ReadDecimalSeparator();
  // Only closing the main window ends the program, through Terminate.
  setQuitOnLastWindowClosed(false);
}

TApplication::~TApplication() {
  for (const QPointer<QWidget>& form : forms_) delete form.data();
  if (Application == this) Application = nullptr;
}

void TApplication::Adopt(TForm* form) {
  forms_.emplace_back(form);
  if (!mainForm_) mainForm_ = form;
}

int TApplication::Run() {
  if (mainForm_) mainForm_->show();
  return exec();
}

void TApplication::Terminate() {
  ++terminateRequests_;
  // Queued, so that a handler asking for it still runs to its end first.
  QMetaObject::invokeMethod(this, &QCoreApplication::quit,
                            Qt::QueuedConnection);
}

QString TApplication::TitleFromFileName(const QString& path) {
  QString name = QFileInfo(path).fileName();
  const qsizetype dot = name.indexOf(u'.');
  if (dot >= 0) name.truncate(dot);
  if (name.size() > 1) name = name.left(1) + name.mid(1).toLower();
  return name;
}

void TApplication::ShowMessage(const QString& text) {
  MessageBox(QMessageBox::NoIcon, title_, text);
}

QString TApplication::ErrorBoxText(const QString& message) {
  if (message.isEmpty() || message.back().unicode() <= u'.') return message;
  return message + u'.';
}

void TApplication::ShowErrorBox(const QString& message) {
  MessageBox(QMessageBox::Critical, title_, ErrorBoxText(message));
}

void TApplication::ShowCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    ShowErrorBox(QString::fromUtf8(error.what()));
  } catch (...) {
    ShowErrorBox(QStringLiteral("Unknown error"));
  }
}

void TApplication::Dispatch(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    // The handler was cut short; the program carries on with the next event.
    ShowCurrentException();
  }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (...) {
    ShowCurrentException();
  }
  return true;
}

bool TApplication::event(QEvent* event) {
  if (event->type() == QEvent::LocaleChange) UNumText::ReadDecimalSeparator();
  return QApplication::event(event);
}
