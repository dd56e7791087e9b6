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
#include <map>
#include <string>

#include "platform/errors.h"
#include "platform/qt/asset_path.h"
#include "platform/qt/dispatch.h"
#include "platform/qt/primary_screen.h"
#include "platform/qt/twip_scale.h"
#include "settings/options_layout.h"
#include "settings/switches.h"

namespace velmora {
namespace {

using options_layout::ButtonDescription;
using options_layout::FrameDescription;

QString latin1(std::string_view text) {
  return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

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

// At the primary screen's logical resolution, so the dialog keeps the size
// in inches it was drawn for.
QRect pixelRect(const TwipScale& scale, const TwipRect& r) {
  return scale.deviceRect(r.left, r.top, r.width, r.height);
}

// Clicking moves a box between clear and checked; grayed is a state only
// the stored switch can give it.
class SwitchBox : public QCheckBox {
 public:
  SwitchBox(std::string_view caption, QWidget* parent)
      : QCheckBox(latin1(caption), parent) {}

 protected:
  void nextCheckState() override {
    setCheckState(checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
  }
};

QGroupBox* makeFrame(const FrameDescription& description, const TwipScale& scale,
                     QWidget* parent) {
  auto* frame = new QGroupBox(latin1(description.caption), parent);
  frame->setObjectName(latin1(description.name));
  frame->setGeometry(pixelRect(scale, options_layout::frameRect(description.frame)));
  return frame;
}

QPushButton* makeButton(const ButtonDescription& description, const TwipScale& scale,
                        QWidget* parent) {
  auto* button = new QPushButton(latin1(description.caption), parent);
  button->setObjectName(latin1(description.name));
  button->setGeometry(pixelRect(scale, options_layout::buttonRect(description)));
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
  QScreen& screen = primaryScreen();
  const TwipScale scale = TwipScale::logical(screen);

  if (QStyle* style = classicStyle()) setStyle(style);
  setWindowTitle(QStringLiteral("Velmora options."));
  setWindowIcon(QIcon(assetPath(assets::kProgramIcon)));
  setFont(dialogFont());

  // Created in focus order, each frame before its first box; the frames
  // never take the focus.
  std::map<SwitchFrame, QGroupBox*> frames;
  for (const SwitchDescription& description : kSwitches) {
    QGroupBox*& frame = frames[description.frame];
    if (!frame) frame = makeFrame(options_layout::frameOf(description.frame), scale, this);
    auto* box = new SwitchBox(description.caption, frame);
    box->setObjectName(QStringLiteral("Check%1").arg(checks_.size() + 1));
    box->setGeometry(pixelRect(scale, description.place));
    checks_.push_back(box);
  }
  command1_ = makeButton(options_layout::kButtons[0], scale, this);
  command2_ = makeButton(options_layout::kButtons[1], scale, this);
  command3_ = makeButton(options_layout::kButtons[2], scale, this);
  command1_->setDefault(true);
  if (QStyle* style = classicStyle())
    for (QWidget* child : findChildren<QWidget*>()) child->setStyle(style);

  std::vector<QWidget*> order(checks_.begin(), checks_.end());
  order.insert(order.end(), {command1_, command2_, command3_});
  for (std::size_t i = 1; i < order.size(); ++i) setTabOrder(order[i - 1], order[i]);
  checks_.front()->setFocus();

  connectButton(command1_, "Form2 Command1 Click", &Form2Events::Command1Click);
  connectButton(command2_, "Form2 Command2 Click", &Form2Events::Command2Click);
  connectButton(command3_, "Form2 Command3 Click", &Form2Events::Command3Click);

  const QSize client =
      scale.deviceSize(options_layout::kClientWidth, options_layout::clientHeight());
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
  if (checkBox < 1 || checkBox > int(checks_.size()))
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
