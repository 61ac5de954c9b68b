#pragma once

// Anything whose vertical speed can be cancelled.
class IGravityHolder {
public:
    virtual void SetGravityToZero() = 0;

protected:
    ~IGravityHolder() = default;
};
