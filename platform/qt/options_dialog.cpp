#include "platform/qt/options_dialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <cmath>
#include <string>

#include "platform/errors.h"
#include "platform/qt/dispatch.h"

namespace velmora {
namespace {

constexpr int kClientWidth = 4470;  // twips
constexpr int kClientHeight = 1530;

// Left, top, width, height in twips; a check box's place is relative to
// its frame, everything else to the client area.
struct Place {
  int left, top, width, height;
};

constexpr Place kFrame1{120, 120, 2055, 1335};
constexpr Place kFrame2{2280, 120, 2055, 975};
constexpr Place kCheckPlaces[] = {
    {120, 240, 1455, 255},  // Check1, in Frame1
    {120, 600, 1575, 255},  // Check2, in Frame1
    {120, 960, 1695, 255},  // Check3, in Frame1
    {120, 240, 1695, 255},  // Check4, in Frame2
    {120, 600, 1695, 255},  // Check5, in Frame2
};
constexpr const char* kCheckCaptions[] = {"Every hour", "Every halfhour",
                                          "Every quarter hour", "Head",
                                          "Mouth"};
constexpr Place kCommand1{2280, 1200, 615, 255};
constexpr Place kCommand2{3000, 1200, 615, 255};
constexpr Place kCommand3{3720, 1200, 615, 255};

// The places were drawn for the classic look: small check box indicators
// and frame captions set into the frame's top line. Qt's built-in Windows
// style draws controls so on every desktop, so no caption depends on the
// metrics of the desktop's theme. Null if this Qt lacks it.
QStyle* classicStyle() {
  static QPointer<QStyle> style;
  if (!style) {
    style = QStyleFactory::create(QStringLiteral("Windows"));
    if (style) style->setParent(QCoreApplication::instance());
  }
  return style;
}

// A small sans-serif face, the same on every desktop: at 7 points DejaVu
// Sans (Debian's own sans-serif default), "Every quarter hour" still fits
// beside its indicator in its box; at 7.5 it would not.
QFont dialogFont() {
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  font.setPointSize(7);
  return font;
}

// Twips to pixels at the primary screen's logical resolution, so the
// dialog keeps the size in inches it was drawn for.
class TwipsToPixels {
 public:
  explicit TwipsToPixels(const QScreen& screen)
      : dpiX_(screen.logicalDotsPerInchX()),
        dpiY_(screen.logicalDotsPerInchY()) {}

  int x(int twips) const { return static_cast<int>(std::lround(twips * dpiX_ / 1440.0)); }
  int y(int twips) const { return static_cast<int>(std::lround(twips * dpiY_ / 1440.0)); }
  QRect rect(const Place& p) const {
    return QRect(x(p.left), y(p.top), x(p.width), y(p.height));
  }

 private:
  double dpiX_;
  double dpiY_;
};

// Clicking moves a box between clear and checked; grayed is a state only
// the stored switch can give it.
class SwitchBox : public QCheckBox {
 public:
  SwitchBox(const char* caption, QWidget* parent)
      : QCheckBox(QString::fromLatin1(caption), parent) {}

 protected:
  void nextCheckState() override {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
};

QGroupBox* makeFrame(const char* name, const char* caption, const Place& place,
                     const TwipsToPixels& scale, QWidget* parent) {
  auto* frame = new QGroupBox(QString::fromLatin1(caption), parent);
  frame->setObjectName(QString::fromLatin1(name));
  frame->setGeometry(scale.rect(place));
  return frame;
}

QPushButton* makeButton(const char* name, const char* caption,
                        const Place& place, const TwipsToPixels& scale,
                        QWidget* parent) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(QString::fromLatin1(name));
  button->setGeometry(scale.rect(place));
  // Enter on a focused button clicks that button, not the default one.
  button->setAutoDefault(true);
  return button;
}

Qt::CheckState checkStateOf(std::int16_t value) {
  switch (value) {
    case 0: return Qt::Unchecked;
    case 1: return Qt::Checked;
    case 2: return Qt::PartiallyChecked;
  }
  throw RuntimeError("invalid check box value " + std::to_string(value));
}

std::int16_t valueOf(Qt::CheckState state) {
  switch (state) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
  }
  return 0;
}

}  // namespace

OptionsDialog::OptionsDialog(Form2Events& events, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      events_(events) {
  QScreen& screen = *QGuiApplication::primaryScreen();
  const TwipsToPixels scale(screen);

  if (QStyle* style = classicStyle()) setStyle(style);
  setWindowTitle(QStringLiteral("Velmora options."));
  setWindowIcon(QIcon(QStringLiteral(":/assets/program.ico")));
  setFont(dialogFont());

  // Created in focus order; the frames never take the focus.
  QGroupBox* frame1 = makeFrame("Frame1", "Sound", kFrame1, scale, this);
  QGroupBox* frame2 = nullptr;
  for (int i = 0; i < 5; ++i) {
    if (i == 3) frame2 = makeFrame("Frame2", "Animation", kFrame2, scale, this);
    QWidget* frame = i < 3 ? frame1 : frame2;
    checks_[i] = new SwitchBox(kCheckCaptions[i], frame);
    checks_[i]->setObjectName(QStringLiteral("Check%1").arg(i + 1));
    checks_[i]->setGeometry(scale.rect(kCheckPlaces[i]));
  }
  command1_ = makeButton("Command1", "Ok", kCommand1, scale, this);
  command2_ = makeButton("Command2", "Cancel", kCommand2, scale, this);
  command3_ = makeButton("Command3", "Author", kCommand3, scale, this);
  command1_->setDefault(true);
  if (QStyle* style = classicStyle())
    for (QWidget* child : findChildren<QWidget*>()) child->setStyle(style);

  QWidget* order[] = {checks_[0], checks_[1], checks_[2], checks_[3],
                      checks_[4], command1_,  command2_,  command3_};
  for (std::size_t i = 1; i < std::size(order); ++i)
    setTabOrder(order[i - 1], order[i]);
  checks_[0]->setFocus();

  connectButton(command1_, "Form2 Command1 Click", &Form2Events::Command1Click);
  connectButton(command2_, "Form2 Command2 Click", &Form2Events::Command2Click);
  connectButton(command3_, "Form2 Command3 Click", &Form2Events::Command3Click);

  const QSize client(scale.x(kClientWidth), scale.y(kClientHeight));
  setFixedSize(client);
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client,
                                  screen.availableGeometry()));
}

std::int16_t OptionsDialog::checkValue(int checkBox) const {
  return valueOf(box(checkBox).checkState());
}

void OptionsDialog::setCheckValue(int checkBox, std::int16_t value) {
  box(checkBox).setCheckState(checkStateOf(value));
}

void OptionsDialog::keyPressEvent(QKeyEvent* event) {
  // QDialog would only reject() on Esc; here Esc is a click on Cancel, so
  // its handler runs as for the mouse.
  if (event->matches(QKeySequence::Cancel)) {
    command2_->click();
    return;
  }
  QDialog::keyPressEvent(event);
}

QCheckBox& OptionsDialog::box(int checkBox) const {
  if (checkBox < 1 || checkBox > 5)
    throw RuntimeError("no check box Check" + std::to_string(checkBox));
  return *checks_[checkBox - 1];
}

void OptionsDialog::connectButton(QPushButton* button, const char* event,
                                  void (Form2Events::*handler)()) {
  connect(button, &QPushButton::clicked, this, [this, event, handler] {
    runHandler(event, [this, handler] { (events_.*handler)(); });
  });
}

}  // namespace velmora
