# Shared by the benchmark scripts (sourced, not run): an optimised build, a private server loaded with the demo
# bank, a login profile for kivu-cli, and the alternating measurement of the program against its baseline.
#
# KIVU_BENCH_BUILD names a build folder that has bin/kivu-cli (for instance a build of an older commit);
# without it the scripts build this tree in Release mode into build-bench/.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bench_build() {
    if [ -z "${KIVU_BENCH_BUILD:-}" ]; then
        cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DKIVU_BUILD_TESTS=OFF -DKIVU_BUILD_BENCH=ON \
            >/dev/null
        cmake --build build-bench >/dev/null
    fi
    build=${KIVU_BENCH_BUILD:-$root/build-bench}
    cli=$build/bin/kivu-cli
    [ -x "$cli" ] || { echo "no kivu-cli in $build/bin" >&2; exit 2; }
}

# A private server in memory with the demo bank in database kivu_bench; stopped when the script ends.
bench_server() {
    local shm=/dev/shm
    [ -d "$shm" ] && [ -w "$shm" ] || shm=/tmp
    work=$(mktemp -d "$shm/kivu-bench.XXXXXX")
    trap 'bench_cleanup' EXIT
    # Room for a million rows per table and their undo in memory, as a bank's server would have; the one folder
    # where the server may write files itself (the INTO OUTFILE baselines).
    mkdir "$work/outfile"
    port=$(KIVU_DB_SERVER_ARGS="--innodb-buffer-pool-size=2G --max-allowed-packet=64M --secure-file-priv=$work/outfile" \
        scripts/db-server.sh start "$work/db")
    password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
    sql <<SQL
CREATE USER 'kivu_bench'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'kivu_bench'@'127.0.0.1';
CREATE DATABASE kivu_bench CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;
SQL
    cat database/schema/*.sql database/demo/*.sql | sql kivu_bench
    ini=$work/kivu.ini
    KIVU_DB_PASSWORD=$password "$cli" profile --ini "$ini" --slot 1 --name Bench --host 127.0.0.1 --port "$port" \
        --user kivu_bench --database kivu_bench >/dev/null
    # KIVU_BENCH_COMPRESSION=Y or N: the profile's Compression key (the program's own rule without it).
    if [ -n "${KIVU_BENCH_COMPRESSION:-}" ]; then
        sed -i "/^\[KONEKSI_01\]/a Compression=$KIVU_BENCH_COMPRESSION" "$ini"
    fi
    export KIVU_PASSWORD=admin123
    login=(--ini "$ini" --user admin)
}

bench_cleanup() {
    scripts/db-server.sh stop "$work/db" || true
    rm -rf "$work"
}

# The server's root over its own socket.
sql() { scripts/db-server.sh client "$work/db" "$@"; }
# The bench account over TCP, as the program connects.
client() { MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P "$port" -u kivu_bench kivu_bench "$@"; }

# Seconds and peak resident kilobytes of one command: "S KB".
timed() {
    /usr/bin/time -f "%e %M" -o "$work/time" "$@" >/dev/null 2>"$work/err" || {
        echo "failed: $*" >&2
        cat "$work/err" >&2
        exit 1
    }
    cat "$work/time"
}

median() { printf '%s\n' "$@" | sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }

# compare LABEL RUNS PROGRAM_FUNCTION BASELINE_FUNCTION [BASELINE_FUNCTION...]
# One warm-up of each, then RUNS counted runs, the program and each baseline in turn; each function prints "S KB"
# (see timed). Prints one line per baseline: label, both medians, the ratio, both peaks.
compare() {
    local label=$1 runs=$2 program=$3 t m i k
    shift 3
    local -a baselines=("$@") a=()
    local -A times=() peaks=()
    local peak_a=0
    "$program" >/dev/null
    for k in "${baselines[@]}"; do "$k" >/dev/null; done
    for i in $(seq 1 "$runs"); do
        read -r t m < <("$program")
        a+=("$t")
        peak_a=$((m > peak_a ? m : peak_a))
        local line="  $label run $i: program ${a[-1]} s"
        for k in "${baselines[@]}"; do
            read -r t m < <("$k")
            times[$k]+="$t "
            peaks[$k]=$((m > ${peaks[$k]:-0} ? m : ${peaks[$k]:-0}))
            line+=", $k $t s"
        done
        echo "$line" >&2
    done
    local ma mb
    ma=$(median "${a[@]}")
    for k in "${baselines[@]}"; do
        # shellcheck disable=SC2086
        mb=$(median ${times[$k]})
        awk -v l="$label" -v k="$k" -v a="$ma" -v b="$mb" -v pa="$peak_a" -v pb="${peaks[$k]}" -v n="$runs" 'BEGIN {
            printf "%s | program %.2f s, %d MB | %s %.2f s, %d MB | ratio %.2f | %d runs\n",
                l, a, pa / 1024, k, b, pb / 1024, (b > 0 ? a / b : 0), n }'
    done
}

# fill_reports ROWS TABLE...: each report table emptied and filled with ROWS rows of every kind of value
# (texts, account numbers for StripCode, dates, "#0.00" and plain amounts), set-based from a sequence.
fill_reports() {
    local rows=$1
    shift
    local t
    for t in "$@"; do
        case $t in
        kivu_cr006) body="'D', LPAD(1 + seq % 4, 3, '0'), CONCAT('DEBITUR NOMOR ', seq), CONCAT('C', LPAD(seq, 9, '0')),
            LPAD(seq * 7, 16, '3'), 'K01', CONCAT('001-32-', LPAD(seq, 7, '0')), '10', '2026-12-05' + INTERVAL seq % 7 DAY,
            '2029-12-05' + INTERVAL seq % 365 DAY, '1', '011000', 'U', 10 + (seq % 900) / 100, '01',
            1000000 * (1 + seq % 50), 1000000 * (1 + seq % 50) - seq % 1000, 500000 + seq * 3.5, '10', 2000000 + seq" ;;
        kivu_cr007) body="'D', '001', CONCAT('DEBITUR ', seq), CONCAT('C', seq), '3201', 'K1', CONCAT('002-F.', seq), '1',
            '2026-12-07', 1000000, 2500000 + seq, 1500000, 800000, 2100000.5, 1300000, 1, 2" ;;
        kivu_cr008) body="'D', '002', CONCAT('DEBITUR ', seq), CONCAT('C', seq), '3202', '', CONCAT('03/ I ', seq), '1',
            5000000, 5000000, 0, 4000000, 3000000 + seq, -1000000, 1, 1, '1'" ;;
        kivu_cr009) body="'D', '003', CONCAT('DEBITUR ', seq), CONCAT('C', seq), '3203', 'K3', CONCAT('04.A-', seq), '10',
            '1', '011000', 'U', 9.99, '01', 1, 'NP', '2026-12-08', '1', '3', '01', 2000000, 1999999.99 + seq, '10', 2500000" ;;
        kivu_lq003 | kivu_lq004) body="'D', CONCAT('C', LPAD(seq, 9, '0')), CONCAT('NASABAH ', seq), seq, 'T',
            123456789.12 + seq" ;;
        kivu_lq005) body="'D', '1000-01-01' + INTERVAL seq DAY, 1000, 2000, 0, NULL, 0, 0, 3000, 100, 200, 300, 600,
            12.345 + seq / 1000" ;;
        kivu_lq006) body="'D', '1000-01-01' + INTERVAL seq DAY, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, seq / 7" ;;
        kivu_op001) body="'D', LPAD(seq % 1000, 3, '0'), '1000-01-01' + INTERVAL seq DIV 1000 DAY, 5000000, 250000.5,
            125000.25, 5125000.25 + seq" ;;
        kivu_op002) body="'D', CONCAT('C', seq), '008', '0391', CONCAT('99-88.AF/', seq), '10', 100, 0, 0, 100 + seq" ;;
        kivu_op003) body="'D', LPAD(seq % 1000, 3, '0'), CHAR(65 + seq DIV 1000 % 2), '1000-01-01' + INTERVAL seq DIV 2000 DAY,
            100, 50, 30, 2, 1, 117 + seq" ;;
        *) echo "unknown table $t" >&2; exit 2 ;;
        esac
        sql kivu_bench -e "TRUNCATE TABLE $t; INSERT INTO $t SELECT $body FROM seq_1_to_$rows;"
    done
    # The server cleans up after such a fill in the background for a while: measure only once it is done.
    sql -e "SET GLOBAL innodb_max_purge_lag_wait = 0"
}

all_reports=(kivu_cr006 kivu_cr007 kivu_cr008 kivu_cr009 kivu_lq003 kivu_lq004 kivu_lq005 kivu_lq006 kivu_op001
    kivu_op002 kivu_op003)

# period_loans ROWS: ROWS loans disbursed in the demo period, each with its customer, limit, disbursement, regulatory
# row and collateral: view_imp_cr006 gives one row per loan.
period_loans() {
    sql kivu_bench <<SQL
DELETE FROM kredit WHERE tgl_realisasi BETWEEN '2026-12-05' AND '2026-12-11';
INSERT INTO nasabah (NASABAH_ID, NAMA_NASABAH, no_id, kode_kantor, tgl_register)
    SELECT CONCAT('B', LPAD(seq, 9, '0')), CONCAT('NASABAH BENCH ', seq), LPAD(seq, 16, '3'), '0001', '2026-01-02'
    FROM seq_1_to_$1;
INSERT INTO kredit (no_rekening, nasabah_id, kode_kantor, kode_produk, kode_kelompok, tgl_realisasi, jangka_waktu,
                    tgl_jatuh_tempo, plafond, suku_bunga)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), CONCAT('B', LPAD(seq, 9, '0')), '0001', 'KUM', 'MK01',
           '2026-12-05' + INTERVAL seq % 7 DAY, 12, '2027-12-05', 1000000 * (1 + seq % 50), 12.5
    FROM seq_1_to_$1;
INSERT INTO kredit_plafond_hist (no_rekening, tgl_perubahan, jenis_perubahan, plafond_baru)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '2026-12-05' + INTERVAL seq % 7 DAY, 'R', 1000000 * (1 + seq % 50)
    FROM seq_1_to_$1;
INSERT INTO kredit_transaksi (no_rekening, tgl_trans, kode_trans, pokok_debet, kode_kantor)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '2026-12-05' + INTERVAL seq % 7 DAY, 'REA', 1000000 * (1 + seq % 50),
           '0001'
    FROM seq_1_to_$1;
INSERT INTO zotra_f0600_kredit (no_rekening, nasabah_id, sandi_kantor, jenis, jenis_debitur, sektor_ekonomi,
                                kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung, plafon_awal,
                                plafon_efektif, jangka_waktu_mulai, jangka_waktu_jatuh_tempo)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), CONCAT('B', LPAD(seq, 9, '0')), '001', '10', '1', '011000', 'U',
           12.5, '01', 1000000 * (1 + seq % 50), 1000000 * (1 + seq % 50), '2026-12-05', '2027-12-05'
    FROM seq_1_to_$1 WHERE seq % 10 <> 0;
INSERT INTO kredit_agunan (no_rekening, jenis_agunan, nilai_agunan)
    SELECT CONCAT('009-31-', LPAD(seq, 9, '0')), '310', 2000000 + seq FROM seq_1_to_$1;
SQL
}
