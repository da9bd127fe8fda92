#pragma once
// The frame around every long card operation: the window's controls are
// disabled and the view mode restored at the start; the controls come back
// and the cursor returns to normal at the end, whatever happened between.

namespace doralix::cards {

class TfrmCardData;

class OperationFrame
{
public:
    explicit OperationFrame(TfrmCardData &window);
    ~OperationFrame();
    OperationFrame(const OperationFrame &) = delete;
    OperationFrame &operator=(const OperationFrame &) = delete;

    // The hourglass cursor until the frame ends.
    void Hourglass();

private:
    TfrmCardData &m_window;
    bool m_hourglass = false;
};

} // namespace doralix::cards
