#pragma once
#include "ui/ADModel.h"

#include <QList>

// What a tap on a lobby banner opens, the same for every banner of the
// lobby.
namespace BannerTap {

// `num` is the tapped page, from 1. The entry's "sort_index", or `num` when
// that reads 0, picks the screen pushed on the tab root's navigation: 1 and 2
// the rules of play of lotteries 1 and 3, 3 the sharing screen, 4 the
// entry's web page when its link has 2 characters or more. A page without
// an entry and any other key open nothing.
void open(const QList<ADModel> &entries, int num);

}  // namespace BannerTap
