// Images whose pixels lie in memory the kernel may back with huge pages.
//
// A picture-sized buffer is fresh memory: every 4 KiB page of it costs a
// page fault and a clearing when it is first written, some 6000 of them
// for a picture of the size of a 4K screen. In memory set aside for huge
// pages one fault fills 2 MiB. hugePageImage() maps a buffer of its own
// for the pixels, starting on a 2 MiB boundary, asks for huge pages for it
// and gives it back to the system when the last copy of the image goes.
// Where the kernel has no huge page to give, the buffer simply stays in
// ordinary pages; an image smaller than one huge page, or one that cannot
// be mapped, is an ordinary QImage. A null image means there was no memory.
//
// Each fault is a trap into the kernel, and in a virtual machine often a
// second one into the host: writing fresh memory page by page costs several
// times what clearing it costs. prepareFreshPixels() asks for huge pages
// for the whole pages of a buffer not yet written, wherever it came from (the
// window system's canvas, which Qt allocates), and has the kernel put them
// all in place in one call. The contents stay what they were: zeros in fresh
// memory, the pixels in memory already written. A kernel that knows neither
// request leaves the pages to come one fault at a time.
#pragma once

#include <cstddef>

#include <QImage>
#include <QSize>

namespace velmora {

QImage hugePageImage(QSize size, QImage::Format format);

void prepareFreshPixels(void* start, std::size_t bytes);

}  // namespace velmora
