#pragma once
// An item's pictures as PNG files that panels load by name: the item's IconName is
// the file's path, in the folder its IconThemePath names. A path rather than a name
// looked up in that folder: MATE's panel looks names up through GTK's icon theme,
// which sees a new file only once the folder's modification time moves on a whole
// second. The folder is the application's own, under the user's runtime folder and
// open to the user alone; it goes when the application ends. Each picture gets a
// name of its own, since panels keep what they loaded under a name. The picture
// before the newest stays on disk for a panel still loading it; older ones are
// removed, and all of them when this object goes. One thread at a time.
#include <QImage>
#include <QString>
#include <QStringList>

class StatusItemIconFiles {
  public:
    StatusItemIconFiles();
    ~StatusItemIconFiles();
    StatusItemIconFiles(const StatusItemIconFiles&) = delete;
    StatusItemIconFiles& operator=(const StatusItemIconFiles&) = delete;

    // Where the files are; empty when the folder could not be made.
    static QString folder();

    // Writes the picture and answers the file's path; empty when it could not be
    // written (a null image is not written).
    QString write(const QImage& image);

  private:
    const int item_;  // numbers this item's files apart from other items'
    int pictures_ = 0;
    QStringList kept_;  // the files still on disk, oldest first
    bool failed_ = false;
};
