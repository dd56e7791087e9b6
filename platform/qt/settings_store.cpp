#include "platform/qt/settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

namespace velmora {
namespace {

QString text(std::string_view s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

QString keyPath(std::string_view section, std::string_view key) {
  return text(section) + QLatin1Char('/') + text(key);
}

}  // namespace

QString SettingsStore::userConfigDir() {
  return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

SettingsStore::SettingsStore(QString configDir) : configDir_(std::move(configDir)) {}

QString SettingsStore::filePath(std::string_view application) const {
  const QString name = text(application);
  return configDir_ + QLatin1Char('/') + name + QLatin1Char('/') + name + QStringLiteral(".ini");
}

std::string SettingsStore::read(std::string_view application, std::string_view section,
                                std::string_view key, std::string_view defaultValue) const {
  // A store QSettings cannot open or parse reports it in status(); its
  // contents then count for nothing.
  QSettings store(filePath(application), QSettings::IniFormat);
  const QString name = keyPath(section, key);
  if (store.status() != QSettings::NoError || !store.contains(name))
    return std::string(defaultValue);
  const QVariant value = store.value(name);
  // A text edited by hand with a comma in it reads back as a list.
  if (value.typeId() == QMetaType::QStringList)
    return value.toStringList().join(QLatin1Char(',')).toStdString();
  return value.toString().toStdString();
}

void SettingsStore::write(std::string_view application, std::string_view section,
                          std::string_view key, std::string_view value) {
  QSettings store(filePath(application), QSettings::IniFormat);
  store.setValue(keyPath(section, key), text(value));
  store.sync();
}

}  // namespace velmora
