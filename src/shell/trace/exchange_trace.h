#pragma once
// One line of the exchange trace an installer sees in the test area: time,
// request text, reply bytes as readable text, result. No widgets.

#include "link/frame_dump.h"

#include <QByteArray>
#include <QString>
#include <QTime>

namespace doralix {

// "14:05:09.123  0001AS  ->  <03>0001AS12345678<04>ABCD<0D>  1 good reply  (812 us)";
// an empty reply shows as "-".
QString TraceLine(const QTime &time, const QByteArray &request, const QByteArray &reply, int result,
                  qint64 microseconds);

} // namespace doralix
