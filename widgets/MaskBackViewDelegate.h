#pragma once
// What the owner of a MaskBackView may answer: remove the mask (in place of the mask removing itself) and
// the left and right swipes over it. Each is optional; the defaults do nothing. Main thread.

class MaskBackViewDelegate {
public:
    virtual ~MaskBackViewDelegate() = default;

    virtual void RemoveView() {}
    virtual void MoveLeft() {}
    virtual void MoveRight() {}
};
