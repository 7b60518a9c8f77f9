// A top-level window whose controls sit at fixed pixel positions in its
// client area, which scrolls when the window is smaller than its contents.
#pragma once

#include <QSize>
#include <QWidget>

#include <functional>

class QScrollArea;

class TForm : public QWidget {
 public:
  TForm();

  // Parent of the window's controls; its origin is the client area's
  // top-left corner.
  QWidget* ClientArea() const { return client_; }

  // Outer bounds, frame and title bar included.  Until the frame is known
  // (and where it never is) the client area gets the whole size.
  void SetOuterBounds(int left, int top, int width, int height);
  // The client area scrolls once the window is smaller than this: the
  // extent of the controls placed in it so far.
  void FitScrollRangeToControls();

  // Repaints everything awaiting a repaint before returning, handling no
  // input or other event meanwhile.
  void Update();
  // Closing the main window ends the program.
  void Close() { close(); }

  // Run once by the application after the window is created.
  std::function<void(QObject* sender)> OnCreate;

 protected:
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void FitOuterSizeToFrame();

  QScrollArea* scroller_;
  QWidget* client_;
  QSize outerSize_;
  bool outerSizeFitted_ = false;
};
