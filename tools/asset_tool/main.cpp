// velmora_asset_tool: writes every picture, icon and sound of the asset
// table, and a contact sheet that shows the pictures combined.
//
//   velmora_asset_tool                 writes into the source tree's assets/
//                                      and docs/contact_sheet.png
//   velmora_asset_tool DIR [--sheet PNG]
//                                      writes into DIR, the sheet only if asked
//
// The output depends on nothing but the program: the same build writes the
// same bytes on every run, on every core it may use.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <optional>

#include "tools/asset_tool/asset_files.h"
#include "tools/asset_tool/contact_sheet.h"

namespace {

struct Options {
  QString assetDir;
  std::optional<QString> sheet;
};

std::optional<Options> parse(const QStringList& args) {
  if (args.isEmpty())
    return Options{QStringLiteral(VELMORA_SOURCE_DIR "/assets"),
                   QStringLiteral(VELMORA_SOURCE_DIR "/docs/contact_sheet.png")};
  Options options;
  for (qsizetype i = 0; i < args.size(); ++i) {
    if (args[i] == "--sheet" && i + 1 < args.size()) options.sheet = args[++i];
    else if (!args[i].startsWith("--") && options.assetDir.isEmpty()) options.assetDir = args[i];
    else return std::nullopt;
  }
  if (options.assetDir.isEmpty()) return std::nullopt;
  return options;
}

void writeFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
    throw std::runtime_error("cannot write " + path.toStdString());
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QStringList args = app.arguments();
  args.removeFirst();
  const auto options = parse(args);
  if (!options) {
    std::fprintf(stderr, "usage: velmora_asset_tool [ASSET_DIR [--sheet PNG]]\n");
    return 2;
  }
  try {
    const auto files = velmora::asset_tool::makeAssetFiles(std::max(1, QThread::idealThreadCount()));
    if (!QDir().mkpath(options->assetDir))
      throw std::runtime_error("cannot create " + options->assetDir.toStdString());
    for (const auto& [name, bytes] : files)
      writeFile(QDir(options->assetDir).filePath(QString::fromStdString(name)), bytes);
    if (options->sheet) {
      QDir().mkpath(QFileInfo(*options->sheet).absolutePath());
      QImageWriter writer(*options->sheet, "png");
      if (!writer.write(velmora::asset_tool::contactSheet(files)))
        throw std::runtime_error("cannot write " + options->sheet->toStdString());
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "velmora_asset_tool: %s\n", e.what());
    return 1;
  }
  return 0;
}
