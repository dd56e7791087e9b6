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
#pragma once

#include <QImage>
#include <QSize>

namespace velmora {

QImage hugePageImage(QSize size, QImage::Format format);

}  // namespace velmora
