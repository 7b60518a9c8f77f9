// The application object: owns the windows, runs the event loop, carries the
// title shown on every message box, and turns an error that escapes an event
// handler into the default error box instead of ending the program.
#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class TForm;

class TApplication : public QApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication() override;

  // Creates a window, stores it in `reference` before its creation handler
  // runs, and makes the first window created the main window.
  template <class F>
  void CreateForm(F*& reference) {
    F* form = new F();
    reference = form;
    Adopt(form);
    if (form->OnCreate) form->OnCreate(form);
  }
  TForm* MainForm() const { return mainForm_; }

  // Shows the main window and dispatches events until termination.
  int Run();
  // Asks the event loop to end once control returns to it.
  void Terminate();
  int TerminateRequests() const { return terminateRequests_; }

  // Title derived from the program file's name; no other title is ever set.
  QString Title() const { return title_; }
  static QString TitleFromFileName(const QString& path);

  // Modal box with an OK button and no icon.
  void ShowMessage(const QString& text);
  // The default error box: stop icon, OK, text made by ErrorBoxText.
  void ShowErrorBox(const QString& message);
  static QString ErrorBoxText(const QString& message);
  // The error box for the error being handled (inside a catch block).
  void ShowCurrentException();

  // Every box goes through here; tests replace it to see the boxes without
  // anybody having to click them.  The default shows a real QMessageBox.
  using MessageBoxFunction = std::function<void(
      QMessageBox::Icon icon, const QString& caption, const QString& text)>;
  MessageBoxFunction MessageBox;

  // Runs an event handler of ours.  An error escaping it is shown in the
  // default error box right here, before it could unwind through the
  // toolkit's own frames (Qt is built without exception support and would
  // skip its clean-up), and the program carries on.
  void Dispatch(const std::function<void()>& handler);

  // The last resort for errors escaping any other event processing.
  bool notify(QObject* receiver, QEvent* event) override;

 protected:
  bool event(QEvent* event) override;

 private:
  void Adopt(TForm* form);

  QString title_;
  std::vector<QPointer<QWidget>> forms_;
  QPointer<TForm> mainForm_;
  int terminateRequests_ = 0;
};

// The one application object, set while it exists.
extern TApplication* Application;
