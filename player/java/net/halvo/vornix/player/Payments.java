package net.halvo.vornix.player;

import java.io.IOException;
import java.io.Reader;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.HashSet;
import java.util.Properties;
import java.util.Set;

/**
 * A local payment provider, so that a game's purchase flow can be tried
 * without a store. Its answers come from a properties file (--payments FILE):
 *
 *   type = local                 what _paymentSystem.getType() answers
 *   request.default = approve    answer to requestPayment(text): approve or deny
 *   request.gold100 = deny       ... for one product text
 *   receipt.default = 0          answer to checkReceipt(text) for unknown texts
 *   receipt.r-42 = 1             ... for one receipt text
 *
 * Without a file every request is approved. checkReceipt answers the value
 * configured for its text; else 1 for the text of a product approved earlier
 * in the run, else receipt.default.
 */
final class Payments {
    private final Properties config = new Properties();
    private final Set<String> approved = new HashSet<>();
    private boolean open;

    static Payments fromFile(Path file) throws IOException {
        Payments payments = new Payments();
        try (Reader in = Files.newBufferedReader(file, StandardCharsets.UTF_8)) {
            payments.config.load(in);
        }
        for (String key : payments.config.stringPropertyNames()) {
            String value = payments.config.getProperty(key).trim();
            if (key.startsWith("request.") && !value.equals("approve") && !value.equals("deny")) {
                throw new IOException(file + ": " + key + " must be approve or deny, not '" + value + "'");
            }
            if (key.startsWith("receipt.")) {
                try {
                    Integer.parseInt(value);
                } catch (NumberFormatException e) {
                    throw new IOException(file + ": " + key + " must be an integer, not '" + value + "'");
                }
            }
        }
        return payments;
    }

    void init(String text) { open = true; }

    boolean isOpen() { return open; }

    String type() { return config.getProperty("type", "local").trim(); }

    void exit() { open = false; }

    boolean request(String product) {
        String answer = config.getProperty("request." + product, config.getProperty("request.default", "approve")).trim();
        boolean yes = answer.equals("approve");
        if (yes) approved.add(product);
        return yes;
    }

    int checkReceipt(String receipt) {
        String configured = config.getProperty("receipt." + receipt);
        if (configured != null) return Integer.parseInt(configured.trim());
        if (approved.contains(receipt)) return 1;
        return Integer.parseInt(config.getProperty("receipt.default", "0").trim());
    }
}
