#pragma once
// Writes zip archives entry by entry for package tests, including entries no
// honest packer makes: links, devices, encrypted flags and sizes that lie.
#include <minizip/zip.h>
#include <sys/stat.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <optional>

struct ZipEntry {
    QString name;
    QByteArray data;
    mode_t mode = S_IFREG | 0644;         // written as a Unix entry's mode
    std::optional<quint64> declaredSize;  // the uncompressed size the directory claims
    bool encrypted = false;
};

// CRC-32 as zip stores it.
inline uLong zipCrc(const QByteArray& data) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : data) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

class ZipBuilder {
  public:
    explicit ZipBuilder(const QString& path)
        : archive_(zipOpen64(QFile::encodeName(path).constData(), APPEND_STATUS_CREATE)) {}
    ~ZipBuilder() { close(); }

    // Stored as given, so the test controls every byte and size.
    ZipBuilder& add(const ZipEntry& entry) {
        zip_fileinfo info{};
        info.external_fa = uLong(entry.mode) << 16;
        zipOpenNewFileInZip4_64(archive_, entry.name.toUtf8().constData(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0,
                                1, -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, (3 << 8) | 20,
                                entry.encrypted ? 1 : 0, 0);
        zipWriteInFileInZip(archive_, entry.data.constData(), unsigned(entry.data.size()));
        zipCloseFileInZipRaw64(archive_, entry.declaredSize.value_or(quint64(entry.data.size())), zipCrc(entry.data));
        return *this;
    }
    ZipBuilder& file(const QString& name, const QByteArray& data = {}, mode_t permissions = 0644) {
        return add({.name = name, .data = data, .mode = mode_t(S_IFREG | permissions)});
    }
    void close() {
        if (archive_ != nullptr) zipClose(archive_, nullptr);
        archive_ = nullptr;
    }

  private:
    zipFile archive_;
};
