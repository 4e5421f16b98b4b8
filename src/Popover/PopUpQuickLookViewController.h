#pragma once
// The clipboard preview page, beside a row of the mini window's clipboard
// history: when the entry was copied, its text (never rich text; long texts
// cut, the first link clickable), its image and a preview of its file.
// Images are read and scaled on a worker.
#include <QPointer>
#include <functional>

#include "Popover/PopUpBaseViewController.h"
#include "Popover/PopUpQuickLookViewModel.h"

class FilePreviewView;
class ImageCache;
class QLabel;
class QTextBrowser;
class VxImageView;

class PopUpQuickLookViewController : public PopUpBaseViewController {
    Q_OBJECT
  public:
    static constexpr QSize kSize{360, 320};

    explicit PopUpQuickLookViewController(std::shared_ptr<const PopoverServices> services, QObject* parent = nullptr);
    ~PopUpQuickLookViewController() override;

    PopUpQuickLookViewModel viewModel;
    // Where the entry's image is looked up; the services' cache by default.
    ImageCache* imageCache;
    // Opens a link of the text (http, https, mailto and ftp only); the desktop's by default.
    std::function<void(const QUrl& url)> openURL;

    QLabel* infoLabel() const;
    QTextBrowser* textView() const;
    VxImageView* imageView() const;
    FilePreviewView* previewView() const;

  protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    void applyTheme(bool dark) override;

  private:
    void showEntry(const WPasteboard& entry);
    void showText(const QString& text);
    void showImage(const std::optional<QString>& key);
    void linkClicked(const QUrl& url);

    QPointer<QLabel> infoLabel_;
    QPointer<QTextBrowser> textView_;
    QPointer<VxImageView> imageView_;
    QPointer<QWidget> frameView_;
    QPointer<FilePreviewView> previewView_;
    quint64 imageGeneration_ = 0;
};
