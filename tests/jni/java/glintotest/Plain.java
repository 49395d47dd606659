package glintotest;

/** A class with a (J)V constructor and none of the bridge's natives. */
public class Plain {
    public long handle;

    public Plain(long handle) {
        this.handle = handle;
    }
}
