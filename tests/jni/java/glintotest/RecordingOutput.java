package glintotest;

import java.io.ByteArrayOutputStream;
import java.io.IOException;
import java.io.OutputStream;
import java.util.ArrayList;
import java.util.List;

/** An OutputStream that records its writes and closes, and refuses writes on demand. */
public class RecordingOutput extends OutputStream {
    private final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
    private final List<Integer> writes = new ArrayList<>();
    public int closes;
    public boolean fail;

    @Override
    public synchronized void write(int b) {
        throw new UnsupportedOperationException("single bytes");
    }

    @Override
    public synchronized void write(byte[] b, int off, int len) throws IOException {
        if (fail) {
            throw new IOException("refused");
        }
        writes.add(len);
        bytes.write(b, off, len);
    }

    @Override
    public synchronized void close() {
        closes++;
    }

    public synchronized byte[] data() {
        return bytes.toByteArray();
    }

    public synchronized int[] writeSizes() {
        return writes.stream().mapToInt(Integer::intValue).toArray();
    }
}
