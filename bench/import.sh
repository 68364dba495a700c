#!/usr/bin/env bash
# The Import of CR006-A from its view (kivu-cli fill, as the list window's Import button runs it) against one
# INSERT … SELECT … ON DUPLICATE KEY UPDATE from the same view, on a table emptied first.
# Usage: bench/import.sh ROWS [RUNS (3)]
source "$(dirname "$0")/lib.sh"
rows=${1:?rows}
runs=${2:-3}
bench_build
bench_server
period_loans "$rows"
echo "view rows: $(client -N -e "SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11';
    SELECT COUNT(*) FROM view_imp_cr006")" >&2

program() { timed "$cli" fill --form CR006-A --yes "${login[@]}"; }
columns="flag_detail, sandi_kantor, nama_debitur, no_cif, no_identitas, kode_kelompok_kredit, no_rekening,
    jenis_kredit, tanggal_mulai, tanggal_jatuh_tempo, jenis_debitur, sektor_ekonomi, kategori_usaha,
    suku_bunga_persentase, suku_bunga_cara_hitung, plafon_awal, plafon_efektif, baki_debet, jenis_agunan, nilai_agunan"
upsert="SET @pv_tgl_awal = '2026-12-05', @pv_tgl_akhir = '2026-12-11'; TRUNCATE TABLE kivu_cr006;
INSERT INTO kivu_cr006 ($columns)
SELECT 'D', sandi_kantor, nama_debitur, no_cif, no_identitas, kode_kelompok, no_rekening, jenis_kredit, tgl_mulai,
       tgl_jatuh_tempo, jenis_debitur, sektor_ekonomi, kategori_usaha, suku_bunga_persentase, suku_bunga_cara_hitung,
       plafon_awal, plafon_efektif, baki_debet, jenis_agunan, nilai_agunan FROM view_imp_cr006
ON DUPLICATE KEY UPDATE sandi_kantor = VALUES(sandi_kantor), nama_debitur = VALUES(nama_debitur),
    no_cif = VALUES(no_cif), no_identitas = VALUES(no_identitas), baki_debet = VALUES(baki_debet)"
baseline() { timed sh -c "MYSQL_PWD=$password mariadb --no-defaults -h 127.0.0.1 -P $port -u kivu_bench kivu_bench \
    -e \"$upsert\""; }
compare "import CR006 ${rows}" "$runs" program baseline
echo "rows in kivu_cr006: $(client -N -e 'SELECT COUNT(*) FROM kivu_cr006')" >&2
