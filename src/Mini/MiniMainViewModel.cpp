#include "Mini/MiniMainViewModel.h"

MiniMainViewModel::Sources MiniMainViewModel::Sources::live() {
    return {rx::Observable<QList<SurfaceData::MiniWinData>>::empty(), {}, {},
            rx::Observable<std::vector<MDSearchItem>>::empty(), {}, {},
            rx::Observable<std::optional<Decimal>>::empty(), {},
            rx::Observable<QList<WPasteboard>>::empty(), rx::Observable<QStringList>::empty(), {}};
}

MiniMainViewModel::MiniMainViewModel(Sources sources) : sources_(std::move(sources)) {}
MiniMainViewModel::~MiniMainViewModel() = default;
