/*
 * Defers loading the sound module to the first play request, then passes that image and later ones
 * to the output object the module made.
 */
#include "platform/qt/sound_loader.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStringList>

namespace velmora {
namespace {

std::unique_ptr<SoundOutput> loadModule() {
  const QString folder = QCoreApplication::applicationDirPath();
  const QString file = QString::fromLatin1(kSoundModuleFile);
  for (const QString& path : {folder + QLatin1Char('/') + file,
                              folder + QStringLiteral("/../lib/velmora/modules/") + file}) {
    // Never unloaded: the players' Qt objects and threads live in it.
    QLibrary module(path);
    if (!module.load()) continue;
    auto make = reinterpret_cast<MakeSoundOutput>(module.resolve(kSoundModuleEntry));
    // A library that loads but lacks the entry point is passed over for the next path; a null
    // result from make() ends the search.
    if (make) return std::unique_ptr<SoundOutput>(make());
  }
  return nullptr;
}

}  // namespace

bool SoundLoader::play(const SharedBytes& image) {
  if (!tried_) {
    tried_ = true;
    output_ = loadModule();
  }
  return output_ && output_->play(image);
}

}  // namespace velmora
