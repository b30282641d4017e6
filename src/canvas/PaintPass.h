#pragma once

/// What the layer renderer's paint (on the UI thread) does. A large frame
/// of a settled tree is painted in bands on more than one thread: first a
/// pass on the UI thread that makes what the paint needs (kept pictures,
/// tiles, text pictures) and notes what it would draw, then the bands, each
/// drawing those notes within its rows, reading nothing of the tree.
class PaintPass {
public:
    enum Mode {
        Paint, ///< paints, making and keeping what it needs as it goes
        Prepare, ///< makes and keeps what a paint of the same area needs, and notes what it would draw
    };

    static Mode mode();

    /// The mode for as long as it lives.
    class Scope {
    public:
        explicit Scope(Mode mode);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        Mode m_before;
    };
};
