#pragma once
// What a pooled element implements to forget its state when it goes back to its pool.

class IReference {
public:
    virtual ~IReference() = default;
    virtual void Clear() = 0;
};
