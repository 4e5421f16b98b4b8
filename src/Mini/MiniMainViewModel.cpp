#include "Mini/MiniMainViewModel.h"

MiniMainViewModel::~MiniMainViewModel() = default;
