package glintotest;

import java.io.InputStream;

/** An InputStream that never has anything: every read gives 0 bytes. */
public class ZeroInput extends InputStream {
    public int reads;

    @Override
    public int read() {
        throw new UnsupportedOperationException("single bytes");
    }

    @Override
    public synchronized int read(byte[] b, int off, int len) {
        reads++;
        return 0;
    }
}
