package glintotest;

/** A model class whose wrappers cannot be made. */
public class ThrowingModel {
    public ThrowingModel(long handle) {
        throw new IllegalStateException("no wrapper for " + handle);
    }
}
